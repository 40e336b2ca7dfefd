/*
 * Holds rows by column: a row number is an index into every column and into state, so these must
 * keep the same length. Before a row read from the server is first changed, rememberOriginal()
 * takes a snapshot of it; setRowValues() then overwrites the columns. The snapshot serves the
 * original-value readers and restoreOriginal(), and rows without one answer with their current
 * values.
 */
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

// A list shorter than the columns leaves the remaining columns untouched; surplus values are
// ignored.
void RowStore::setRowValues(quint32 row, const QVariantList& values) {
  for (size_t i = 0; i < columns.size() && qsizetype(i) < values.size(); ++i) columns[i].set(row, values[qsizetype(i)]);
}

void RowStore::setRowValues(quint32 row, const QVariantList& values, const QVector<bool>& changed) {
  // A mask shorter than the list reads as false past its end, so those values stay unchanged.
  for (size_t i = 0; i < columns.size() && qsizetype(i) < values.size(); ++i)
    if (changed.value(qsizetype(i))) columns[i].set(row, values[qsizetype(i)]);
}

// Must run before the row is written. Later calls keep the first snapshot, and a new row gets none
// because it has no values as read.
void RowStore::rememberOriginal(quint32 row) {
  if (state[row] & rowNew) return;
  if (originals.find(row) != originals.end()) return;
  Original o{rowValues(row), {}};
  for (const Column& c : columns) o.texts.append(c.storedText(row));
  originals.emplace(row, std::move(o));
}

QVariantList RowStore::originalValues(quint32 row) const {
  const auto it = originals.find(row);
  return it != originals.end() ? it->second.values : rowValues(row);
}

QVariantList RowStore::originalStoredValues(quint32 row) const {
  const auto it = originals.find(row);
  QVariantList v = originalValues(row);
  for (qsizetype i = 0; i < v.size() && size_t(i) < columns.size(); ++i) {
    const QVariant text = it != originals.end() ? it->second.texts.value(i) : columns[size_t(i)].storedText(row);
    if (text.isValid()) v[i] = text;
  }
  return v;
}

// Only the column values go back: the snapshot stays in originals and the state bits are not
// touched, so the caller has to deal with both.
void RowStore::restoreOriginal(quint32 row) {
  const auto it = originals.find(row);
  if (it == originals.end()) return;
  const Original& o = it->second;
  for (size_t i = 0; i < columns.size() && qsizetype(i) < o.values.size(); ++i)
    columns[i].restore(row, o.values[qsizetype(i)], o.texts.value(qsizetype(i)));
}

qsizetype RowStore::memoryUsage() const {
  qsizetype bytes = qsizetype(state.capacity());
  for (const Column& c : columns) bytes += c.memoryUsage();
  return bytes;
}

}  // namespace zbt::recordset
