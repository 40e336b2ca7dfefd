#include "platform/recordset/RowStore.h"

namespace zbt::recordset {

RowStore::RowStore(const FieldList& f) : fields(f) {
  columns.reserve(size_t(f.size()));
  for (const FieldInfo& info : f) columns.emplace_back(info);
}

quint32 RowStore::appendEmptyRow() {
  for (Column& c : columns) c.appendNull();
  state.push_back(0);
  return quint32(state.size() - 1);
}

QVariantList RowStore::rowValues(quint32 row) const {
  QVariantList v;
  v.reserve(qsizetype(columns.size()));
  for (const Column& c : columns) v.append(c.get(row));
  return v;
}

void RowStore::setRowValues(quint32 row, const QVariantList& values) {
  for (size_t i = 0; i < columns.size() && qsizetype(i) < values.size(); ++i) columns[i].set(row, values[qsizetype(i)]);
}

void RowStore::rememberOriginal(quint32 row) {
  if (state[row] & rowNew) return;
  if (originals.find(row) == originals.end()) originals.emplace(row, rowValues(row));
}

QVariantList RowStore::originalValues(quint32 row) const {
  const auto it = originals.find(row);
  return it != originals.end() ? it->second : rowValues(row);
}

qsizetype RowStore::memoryUsage() const {
  qsizetype bytes = qsizetype(state.capacity());
  for (const Column& c : columns) bytes += c.memoryUsage();
  return bytes;
}

}  // namespace zbt::recordset
