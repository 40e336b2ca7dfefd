#pragma once
// The recordset helpers every area calls through one shared instance,
// `zbtAdoBL()`. Like the rest of the data-access library they do not
// raise: a failure answers false, an empty text or no recordset.
#include <QString>

#include "platform/recordset/Recordset.h"
#include "platform/vb/Decimal.h"

namespace zbt::ado {

using zbt::recordset::RecordsetPtr;

class ZbtAdoBL {
 public:
  // True when the recordset has a field of that name (letter case aside).
  bool ExisteCampoRS(const RecordsetPtr& rs, const QString& Cmp) const;
  // The long text of the named field in the current row; "" for Null, no
  // current row or no such field. Text held in a binary field is read as
  // UTF-8, or as Windows-1252 when it is not valid UTF-8.
  QString CargarTexto(const RecordsetPtr& rs, const QString& Field) const;
  // Writes the named field of the current row to Ruta/FileName and returns
  // the file's full path; with an empty folder and name, a new file in the
  // system's temporary folder. "" when the field is Null or absent, or the
  // file cannot be written.
  QString BlobToFile(const RecordsetPtr& rs, const QString& NombreCampo, const QString& Ruta,
                     const QString& FileName) const;
  // An in-memory copy (no connection behind it): with SoloDatosFiltrados
  // the rows the filter shows, in their order, else every row; LockType -1
  // keeps the source's. Positioned on its first row. None on failure.
  RecordsetPtr Clone(const RecordsetPtr& rs, bool SoloDatosFiltrados, int LockType) const;
  // The exact sum of the named field over the rows the filter shows (Null
  // and text that is no number add nothing), without moving the cursor:
  // totals, balances and the check that debits equal credits add amounts
  // with every digit. 0 when the field is absent.
  zbt::vb::Decimal SumarCampo(const RecordsetPtr& rs, const QString& Campo) const;
};

ZbtAdoBL& zbtAdoBL();

}  // namespace zbt::ado
