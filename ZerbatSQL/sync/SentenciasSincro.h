#pragma once
// The statements of the exchange for one row of a synchronised table, built
// apart from the run so what travels can be read at once. Names come from
// TablaSincro, whose fields were checked against the schema of both sides;
// every value is written by its exact type through the one literal module
// (texts quoted, date-times with their time, every digit of an amount, Null
// as NULL), so a row arrives equal to the one sent.
#include <QString>

namespace zbt::recordset {
class Recordset;
}

// One row of sincrobd, ready for a run.
struct TablaSincro {
  QString nombre;     // the table's name as the schema writes it
  QString llave;      // the key column's name as the schema writes it
  int idxLlave = -1;  // its position among the rows' columns
  int idxSinc = -1;
  int idxIdSinc = -1;
  QString direccion;  // "MASTER-NODO", "NODO-MASTER" or anything the row said
  QString filtro;     // " AND (Filtro)" or empty
};

// The rows a run sends: new and changed rows that meet the filter.
QString SentenciaCambios(const TablaSincro& t);
// 'N' rows: an INSERT that makes the row arrive synchronised ('S', IdSinc =
// its key); 'M' rows: an UPDATE of the row whose IdSinc is the row's, that
// leaves it 'Z' (the trigger keeps 'S') with IdSinc = the row's key, the
// identity the marking gives the origin row too, so a key changed at one
// side is still found the next time. Empty for any other state.
QString SentenciaEscritura(const TablaSincro& t, const zbt::recordset::Recordset& rs);
// The INSERT of a new row made a REPLACE (the user chose to replace the
// destination's row of that key).
QString SentenciaReemplazo(const QString& insert);
// Marks the current row synchronised at its origin.
QString SentenciaMarca(const TablaSincro& t, const zbt::recordset::Recordset& rs);
// The key of the current row as IdSinc keeps it.
QString TextoLlave(const TablaSincro& t, const zbt::recordset::Recordset& rs);
// The row's state ('N', 'M'...), upper-cased.
QString EstadoSinc(const TablaSincro& t, const zbt::recordset::Recordset& rs);
