#pragma once
// The writer of the recordsets a data environment opens with an updatable
// lock type: each changed row goes back to its base table, found by its
// primary key as the server described the result (every column of the base
// table when the result holds no key). An Update or Delete that finds no row
// is refused: someone else changed or removed it meanwhile. A batch runs in
// one transaction of its own, or inside the caller's when one is open.
#include "platform/recordset/RecordWriter.h"

#include <QPointer>

namespace zbt::ado {

class ZbtADO;

class EscritorADO : public recordset::RecordWriter {
 public:
  explicit EscritorADO(ZbtADO* ed);
  bool beginBatch(const recordset::FieldList& fields, recordset::WriteError& error) override;
  bool write(recordset::RowWrite& row, recordset::WriteError& error) override;
  bool endBatch(bool allWritten, recordset::WriteError& error) override;

  // The statement that writes the row (exposed for its tests).
  static QString Sentencia(const recordset::RowWrite& row, QString& error);

 private:
  QPointer<ZbtADO> ed_;
  bool transaccionPropia_ = false;
};

}  // namespace zbt::ado
