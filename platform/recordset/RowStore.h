#pragma once
// The rows a recordset and its clones share: the columns, each row's
// change state and, for rows changed but not yet written, their values as
// read. Internal to the recordset library.
#include <QVariantList>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/recordset/Column.h"
#include "platform/recordset/FieldInfo.h"
#include "platform/recordset/RecordWriter.h"

namespace zbt::recordset {

class Recordset;

// Row state bits; 0 is a row as it was read.
enum RowState : quint8 {
  rowNew = 0x1,       // added, not yet written
  rowModified = 0x2,  // changed, not yet written
  rowDeleted = 0x4,   // deleted, not yet written
  rowGone = 0x8,      // deleted and written, or an addition given up
};

class RowStore {
 public:
  explicit RowStore(const FieldList& fields);

  FieldList fields;
  std::vector<Column> columns;
  std::vector<quint8> state;
  // A changed row's values as read, with the server's own texts of the
  // values that cannot carry them (Column::storedText; invalid: none).
  struct Original {
    QVariantList values, texts;
  };
  std::unordered_map<quint32, Original> originals;
  std::shared_ptr<RecordWriter> writer;
  std::vector<Recordset*> members;  // the recordset and its clones

  quint32 rowCount() const { return quint32(state.size()); }
  bool isVisible(quint32 row) const { return !(state[row] & (rowDeleted | rowGone)); }
  bool isPending(quint32 row) const {
    return (state[row] & (rowNew | rowModified | rowDeleted)) && !(state[row] & rowGone);
  }
  quint32 appendEmptyRow();
  QVariantList rowValues(quint32 row) const;
  void setRowValues(quint32 row, const QVariantList& values);
  // Only the values marked changed: the others keep the server's text they
  // were read with.
  void setRowValues(quint32 row, const QVariantList& values, const QVector<bool>& changed);
  // Keeps the values as read the first time a row changes.
  void rememberOriginal(quint32 row);
  QVariantList originalValues(quint32 row) const;
  // The values as read, each replaced by the server's own text where it has
  // one (see RowWrite::originalStored).
  QVariantList originalStoredValues(quint32 row) const;
  // The values as read put back, with the server's texts.
  void restoreOriginal(quint32 row);
  qsizetype memoryUsage() const;
};

}  // namespace zbt::recordset
