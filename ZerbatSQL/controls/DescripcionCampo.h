#pragma once
// The description lookup of a field: the typed code compared with the key
// column of the lookup's query, and the description column of the first row
// that matches. The comparison is the one the recordset filter makes; the
// same comparison is also written as a condition, so the server narrows the
// rows and a lookup over a large table fetches one row instead of all of
// them at every keystroke.
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/recordset/FieldInfo.h"

namespace zbt::ado {
class ZbtADO;
}

// The operator as the lookup uses it: one of > < >= <= = <> LIKE, any other
// text counts as "=".
QString OperadorDescripcion(const QString& operador);

// The entry of a list of values separated by "," equal to the text, both
// upper-cased and trimmed; nothing when no entry is.
std::optional<QString> EntradaDeLista(const QString& lista, const QString& texto);

// How the typed text is compared with the key column.
struct CriterioClave {
  enum Motivo { Comparar, SinCriterio, NoEsNumero } motivo = SinCriterio;
  QString filtro;     // the recordset's filter
  QString condicion;  // the same comparison as a WHERE condition
};
// A text key (variable-length text) is compared with the trimmed text by
// the operator (LIKE: as a prefix, "%" and "*" standing for any run of
// characters); the texts "", "*", "%", "-" and ";" give no criterion unless
// comodinesSeBuscan. Any other key takes "=" with the text when it is a number.
CriterioClave CriterioDescripcion(const zbt::recordset::FieldInfo& clave, const QString& operador,
                                  const QString& texto, bool comodinesSeBuscan);

// The columns of the last query a field looked up, so the narrowed query
// needs no second look at them while the query text stays the same.
struct ColumnasConsulta {
  QString sql;
  bool derivable = false;  // the query can stand as a derived table
  zbt::recordset::FieldList campos;
};

struct ResultadoDescripcion {
  enum Estado { Fallo, NoEncontrado, NoEsNumero, Encontrado } estado = Fallo;
  QVariant descripcion;  // the description column's value (invalid for Null)
  long error = 0;        // the data environment's LastErrorNumber on Fallo
  QString errorDesc;
};

// Runs the lookup query on ed and looks the text up in its key column
// (colClave, from 0), giving the value of colDevuelta of the first match.
ResultadoDescripcion BuscarDescripcion(zbt::ado::ZbtADO& ed, const QString& sql, int colClave, int colDevuelta,
                                       const QString& operador, const QString& texto, bool comodinesSeBuscan,
                                       ColumnasConsulta& columnas);
