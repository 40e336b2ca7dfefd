#pragma once
// The writer of the recordsets a data environment opens with an updatable
// lock type: each changed row goes back to its base table, found by its
// primary key as the server described the result (every column of the base
// table when the result holds no key). An Update or Delete that finds no row
// is refused: someone else changed or removed it meanwhile. A batch runs
// under the environment's transaction guard: a transaction of its own, or a
// savepoint inside the caller's when one is open, so a refused row leaves
// nothing of the batch written.
#include "platform/recordset/RecordWriter.h"

#include <QPointer>

#include <memory>

namespace zbt::ado {

class ZbtADO;
class TransaccionADO;

class EscritorADO : public recordset::RecordWriter {
 public:
  explicit EscritorADO(ZbtADO* ed);
  ~EscritorADO() override;
  bool beginBatch(const recordset::FieldList& fields, recordset::WriteError& error) override;
  bool write(recordset::RowWrite& row, recordset::WriteError& error) override;
  bool endBatch(bool allWritten, recordset::WriteError& error) override;

  // The statement that writes the row (exposed for its tests).
  static QString Sentencia(const recordset::RowWrite& row, QString& error);

 private:
  QPointer<ZbtADO> ed_;
  std::unique_ptr<TransaccionADO> guarda_;
};

}  // namespace zbt::ado
