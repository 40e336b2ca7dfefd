#pragma once
// How a backup keeps a column's values: the server's own text, bare for
// numbers, as text for the rest, as bytes for binary columns (BIT among
// them; dates and numbers carry the binary character set too, so the type
// decides first).
#include <mysql.h>

enum class ClaseValor { Numero, Texto, Binario };

inline ClaseValor ClaseDe(const MYSQL_FIELD& f) {
  if (f.type == MYSQL_TYPE_BIT) return ClaseValor::Binario;
  if (IS_NUM(f.type)) return ClaseValor::Numero;
  switch (f.type) {
    case MYSQL_TYPE_STRING: case MYSQL_TYPE_VAR_STRING: case MYSQL_TYPE_VARCHAR: case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB: case MYSQL_TYPE_LONG_BLOB: case MYSQL_TYPE_BLOB: case MYSQL_TYPE_GEOMETRY:
      return f.charsetnr == 63 ? ClaseValor::Binario : ClaseValor::Texto;
    default: return ClaseValor::Texto;
  }
}
