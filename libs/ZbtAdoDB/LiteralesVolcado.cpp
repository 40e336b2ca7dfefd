/*
 * Appends values in dump form to a buffer the caller owns, leaving what it already holds. Both
 * functions work on raw bytes with an explicit length, so zero bytes inside a value are kept.
 */
#include "libs/ZbtAdoDB/LiteralesVolcado.h"

namespace zbt::ado {

void AnadirTextoVolcado(QByteArray& destino, const char* datos, std::size_t largo) {
  destino.reserve(destino.size() + qsizetype(largo) + 2);
  destino.append('\'');
  const char* inicio = datos;
  const char* fin = datos + largo;
  // Plain bytes are copied in runs: inicio marks the first byte not yet written. For a'b the run a
  // goes out, then \', and the final append writes b.
  for (const char* p = datos; p != fin; ++p) {
    char escape = 0;
    switch (*p) {
      case '\\': escape = '\\'; break;
      case '\'': escape = '\''; break;
      case '\n': escape = 'n'; break;
      case '\r': escape = 'r'; break;
      case '\0': escape = '0'; break;
      case '\x1a': escape = 'Z'; break;
      // Continues the for loop, so the byte stays in the pending run.
      default: continue;
    }
    destino.append(inicio, p - inicio);
    destino.append('\\').append(escape);
    inicio = p + 1;
  }
  destino.append(inicio, fin - inicio);
  destino.append('\'');
}

void AnadirBinarioVolcado(QByteArray& destino, const char* datos, std::size_t largo) {
  // 0x without digits is no literal, so empty data is written as an empty text.
  if (largo == 0) {
    destino.append("''");
    return;
  }
  static const char kHex[] = "0123456789ABCDEF";
  const qsizetype desde = destino.size();
  destino.resize(desde + 2 + qsizetype(largo) * 2);
  char* q = destino.data() + desde;
  *q++ = '0';
  *q++ = 'x';
  for (std::size_t i = 0; i < largo; ++i) {
    // Unsigned, because a negative char would give a negative index into kHex.
    const auto b = static_cast<unsigned char>(datos[i]);
    *q++ = kHex[b >> 4];
    *q++ = kHex[b & 15];
  }
}

}  // namespace zbt::ado
