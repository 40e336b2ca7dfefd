/*
 * Implements the recordset as a view over a RowStore that several recordsets can share. The store
 * holds the rows and its list of members; each recordset has its own view_, the store rows it
 * shows in their order, and a position in it that may also stand before the first row, after the
 * last, or on a row just deleted. Filters and sorting rebuild the view, while additions, removals
 * and changes reach the members through the onRow and onValues methods. Whatever alters view_ must
 * also invalidate the reverse map that viewIndexOf() keeps. RowAppender fills the store directly
 * and lets the members see the rows only at finish().
 */
#include "platform/recordset/Recordset.h"

#include <algorithm>

#include "platform/recordset/Criteria.h"
#include "platform/recordset/RowStore.h"

namespace zbt::recordset {

Recordset::Recordset() = default;

// The store may outlive this recordset when others share it, so the plain pointer in its member
// list has to go.
Recordset::~Recordset() {
  if (store_) {
    auto& m = store_->members;
    m.erase(std::remove(m.begin(), m.end(), this), m.end());
  }
}

const FieldInfo& Field::info() const { return rs_->fields().at(index_); }
QVariant Field::value() const { return rs_->value(index_); }
void Field::setValue(const QVariant& value) { rs_->setValue(index_, value); }

// Bytes for binary, otherwise the characters of the value's text form: the integer 1234 gives 4,
// Null gives 0.
qint64 Field::actualSize() const {
  const QVariant v = value();
  if (!v.isValid()) return 0;
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().size();
  return v.toString().size();
}

QVariant Field::originalValue() const {
  rs_->requireCurrent();
  return rs_->store_->originalValues(quint32(rs_->storeRowOfCurrent())).at(index_);
}

// --- structure and opening

void Recordset::appendField(const QString& name, int type, qint64 definedSize, int attributes, int precision,
                            int numericScale) {
  FieldInfo f;
  f.name = name;
  f.type = type;
  f.definedSize = definedSize;
  f.attributes = attributes;
  f.precision = precision;
  f.numericScale = numericScale;
  appendField(f);
}

void Recordset::appendField(const FieldInfo& field) {
  if (store_) raise(errOpen, QStringLiteral("La operación no está permitida si el objeto está abierto."));
  pendingFields_.append(field);
}

void Recordset::open() {
  if (pendingFields_.isEmpty())
    raise(errArgumentsWrongType, QStringLiteral("El recordset no tiene campos para abrirse sin origen."));
  open(pendingFields_, source_);
}

void Recordset::open(const FieldList& fields, const QString& source) {
  if (store_) raise(errOpen, QStringLiteral("La operación no está permitida si el objeto está abierto."));
  emit rowsAboutToReset();
  store_ = std::make_shared<RowStore>(fields);
  store_->members.push_back(this);
  // Cleared only after the store is built, because open() without arguments passes this very list
  // as `fields`.
  pendingFields_.clear();
  source_ = source;
  view_.clear();
  pos_ = 0;
  onDeleted_ = false;
  filterText_.clear();
  filterGroup_ = adFilterNone;
  filterCriteria_.reset();
  sortText_.clear();
  editMode_ = adEditNone;
  invalidatePositions();
  emit rowsReset();
}

void Recordset::close() {
  requireOpen();
  // The edit is cancelled while the store still exists; after the reset below there would be no
  // row to return to.
  if (editMode_ != adEditNone) cancelUpdate();
  emit rowsAboutToReset();
  auto& m = store_->members;
  m.erase(std::remove(m.begin(), m.end(), this), m.end());
  store_.reset();
  view_.clear();
  positions_.clear();
  invalidatePositions();
  pos_ = -1;
  emit rowsReset();
}

void Recordset::setWriter(std::shared_ptr<RecordWriter> writer) {
  requireOpen();
  // Kept in the store, so recordsets sharing the rows also share the writer.
  store_->writer = std::move(writer);
}

std::shared_ptr<RecordWriter> Recordset::writer() const { return store_ ? store_->writer : nullptr; }

void Recordset::requery() {
  requireOpen();
  if (!requery_) raise(errArgumentsWrongType, QStringLiteral("El recordset no tiene un origen para volver a consultarse."));
  requery_(*this);
}

// Swaps in an empty store with the same fields and writer, for this recordset alone: others that
// shared the old store keep its rows. Filter and sort settings are not touched, so the next
// rebuildView() applies them to the new rows.
void Recordset::resetRows() {
  requireOpen();
  const FieldList fields = store_->fields;
  auto fresh = std::make_shared<RowStore>(fields);
  fresh->writer = store_->writer;
  emit rowsAboutToReset();
  auto& m = store_->members;
  m.erase(std::remove(m.begin(), m.end(), this), m.end());
  store_ = fresh;
  store_->members.push_back(this);
  editMode_ = adEditNone;
  view_.clear();
  pos_ = 0;
  onDeleted_ = false;
  invalidatePositions();
  emit rowsReset();
}

void Recordset::requireOpen() const {
  if (!store_) raiseClosed();
}

void Recordset::requireCurrent() const {
  requireOpen();
  // Tested before the range: after a deletion pos_ may be a valid index, but it belongs to the row
  // that followed the deleted one.
  if (onDeleted_) raise(errRowDeleted, QStringLiteral("El registro actual fue eliminado."));
  if (pos_ < 0 || pos_ >= qint64(view_.size())) raiseBofEof();
}

void Recordset::requireUpdatable() const {
  requireOpen();
  if (lockType_ == adLockReadOnly)
    raise(errReadOnly, QStringLiteral("El recordset es de solo lectura: no admite esta operación."));
}

// Takes pos_ as a valid index, so callers go through requireCurrent() first.
qint64 Recordset::storeRowOfCurrent() const { return view_[size_t(pos_)]; }

// --- fields

int Recordset::fieldCount() const { return store_ ? int(store_->fields.size()) : int(pendingFields_.size()); }

const FieldList& Recordset::fields() const { return store_ ? store_->fields : pendingFields_; }

int Recordset::fieldIndex(QStringView name) const { return indexOfField(fields(), name); }

Field Recordset::field(int index) {
  if (index < 0 || index >= fieldCount())
    raise(errItemNotFound, QStringLiteral("No se encontró el elemento %1 en la colección.").arg(index));
  return Field(this, index);
}

Field Recordset::field(QStringView name) {
  const int i = fieldIndex(name);
  if (i < 0)
    raise(errItemNotFound, QStringLiteral("No se encontró el elemento %1 en la colección.").arg(name.toString()));
  return Field(this, i);
}

QVariant Recordset::value(int index) const {
  requireCurrent();
  if (index < 0 || index >= fieldCount())
    raise(errItemNotFound, QStringLiteral("No se encontró el elemento %1 en la colección.").arg(index));
  // While a row is being edited its values live in editValues_, and the store still has the old
  // ones.
  if (editMode_ != adEditNone && editRow_ == storeRowOfCurrent()) return editValues_.at(index);
  return store_->columns[size_t(index)].get(storeRowOfCurrent());
}

QVariant Recordset::value(QStringView name) const {
  const int i = fieldIndex(name);
  if (i < 0)
    raise(errItemNotFound, QStringLiteral("No se encontró el elemento %1 en la colección.").arg(name.toString()));
  return value(i);
}

void Recordset::setValue(QStringView name, const QVariant& v) { setValue(field(name).index(), v); }

// Prefers the text the column keeps for the stored value, falling back on the value itself; a row
// under edit gives its edited value. The call to value() also checks the row and the index before
// the column is touched.
QVariant Recordset::storedValue(int index) const {
  const QVariant v = value(index);
  if (editMode_ != adEditNone && editRow_ == storeRowOfCurrent()) return v;
  const QVariant text = store_->columns[size_t(index)].storedText(storeRowOfCurrent());
  return text.isValid() ? text : v;
}

QVariant Field::storedValue() const { return rs_->storedValue(index_); }

QVariant Recordset::valueAt(qint64 position, int index) const {
  requireOpen();
  if (position < 0 || position >= qint64(view_.size())) raiseBofEof();
  const quint32 row = view_[size_t(position)];
  if (editMode_ != adEditNone && editRow_ == row) return editValues_.at(index);
  return store_->columns[size_t(index)].get(row);
}

// Gives the text without building a QString. Empty optional when the column cannot serve it: the
// row is being edited, the field is not text, or the value is Null; the caller then turns to
// valueAt(). The view does not own its bytes.
std::optional<QByteArrayView> Recordset::textAt(qint64 position, int index) const {
  requireOpen();
  if (position < 0 || position >= qint64(view_.size())) raiseBofEof();
  const quint32 row = view_[size_t(position)];
  const Column& c = store_->columns[size_t(index)];
  if ((editMode_ != adEditNone && editRow_ == row) || c.family() != TypeFamily::Text || c.isNull(row)) return std::nullopt;
  return c.textAt(row);
}

// --- moves and positions

qint64 Recordset::recordCount() const {
  requireOpen();
  return qint64(view_.size());
}

bool Recordset::bof() const {
  requireOpen();
  // On a deleted row neither bof() nor eof() holds, whatever pos_ says; on an empty view both do.
  if (onDeleted_) return false;
  return view_.empty() || pos_ < 0;
}

bool Recordset::eof() const {
  requireOpen();
  if (onDeleted_) return false;
  return view_.empty() || pos_ >= qint64(view_.size());
}

qint64 Recordset::currentIndex() const {
  if (!store_ || view_.empty() || onDeleted_) return -1;
  return std::clamp<qint64>(pos_, -1, qint64(view_.size()));
}

// The end point of the moves. Out-of-range targets are clamped, not refused: with 5 rows, -1 is
// before the first and 5 after the last. It also leaves the deleted state and restarts chunked
// reads and appends, which belong to the row being left.
void Recordset::moveTo(qint64 index) {
  pos_ = std::clamp<qint64>(index, -1, qint64(view_.size()));
  onDeleted_ = false;
  chunkReadField_ = chunkAppendField_ = -1;
  chunkReadOffset_ = 0;
  emit moveComplete();
}

void Recordset::moveFirst() {
  requireOpen();
  flushEdit();
  if (view_.empty()) raiseBofEof();
  moveTo(0);
}

void Recordset::moveLast() {
  requireOpen();
  flushEdit();
  if (view_.empty()) raiseBofEof();
  moveTo(qint64(view_.size()) - 1);
}

// Stepping onto the end is allowed and stepping beyond it raises. After B is deleted from A, B, C,
// C has slid to B's index, so staying at pos_ already reaches C.
void Recordset::moveNext() {
  requireOpen();
  flushEdit();
  if (onDeleted_) return moveTo(pos_);  // the row after the deleted one
  if (eof()) raiseBofEof();
  moveTo(pos_ + 1);
}

void Recordset::movePrevious() {
  requireOpen();
  flushEdit();
  // The deleted row's index now holds its successor, so one less is the row that stood before it.
  if (onDeleted_) return moveTo(pos_ - 1);
  if (bof()) raiseBofEof();
  moveTo(pos_ - 1);
}

void Recordset::move(qint64 rows, const QVariant& startBookmark) {
  requireOpen();
  flushEdit();
  qint64 from = pos_;
  if (startBookmark.isValid()) {
    // This is a full move of its own, so moveComplete is emitted here and again at the end.
    setBookmark(startBookmark);
    from = pos_;
  } else if (!onDeleted_ && ((rows > 0 && eof()) || (rows < 0 && bof()))) {
    raiseBofEof();
  }
  if (view_.empty() && rows != 0) raiseBofEof();
  // A long jump stops at an end: from index 3 of 5 rows, 10 forward lands after the last row.
  moveTo(from + rows);
}

qint64 Recordset::absolutePosition() const {
  requireOpen();
  if (view_.empty() || onDeleted_) return adPosUnknown;
  if (pos_ < 0) return adPosBOF;
  if (pos_ >= qint64(view_.size())) return adPosEOF;
  return pos_ + 1;
}

void Recordset::setAbsolutePosition(qint64 position) {
  requireOpen();
  flushEdit();
  if (position < 1 || position > qint64(view_.size()))
    raise(errArgumentsWrongType, QStringLiteral("La posición %1 está fuera del intervalo del recordset.").arg(position));
  moveTo(position - 1);
}

QVariant Recordset::bookmark() const {
  requireCurrent();
  // Built from the store row, not the view position, so it survives sorting and filtering: store
  // row 7 gives 8.0, and setBookmark() takes 1 off again.
  return QVariant(double(storeRowOfCurrent()) + 1.0);
}

// Finds a store row in the view through a reverse map, built on first use after a view change; -1
// marks rows the view does not show.
qint64 Recordset::viewIndexOf(quint32 storeRow) const {
  if (!positionsValid_) {
    positions_.assign(store_->rowCount(), -1);
    for (size_t i = 0; i < view_.size(); ++i) positions_[view_[i]] = qint32(i);
    positionsValid_ = true;
  }
  // The map can be shorter than the store: a filtered member ignores rows added by others and does
  // not invalidate its map.
  return storeRow < positions_.size() ? positions_[storeRow] : -1;
}

void Recordset::setBookmark(const QVariant& bookmark) {
  requireOpen();
  flushEdit();
  bool ok = false;
  const double b = bookmark.toDouble(&ok);
  const qint64 row = ok ? qint64(b) - 1 : -1;
  // Three cases end in -1 and raise: not a number, no such store row, or a row the view does not
  // show.
  const qint64 index = (row >= 0 && row < qint64(store_->rowCount())) ? viewIndexOf(quint32(row)) : -1;
  if (index < 0) raise(errBookmark, QStringLiteral("El marcador no corresponde a ningún registro visible."));
  moveTo(index);
}

// --- view maintenance

void Recordset::rebuildView() {
  // Built aside first: a sort that raises leaves the rows as they were.
  std::vector<quint32> view;
  view.reserve(store_->rowCount());
  for (quint32 r = 0; r < store_->rowCount(); ++r) {
    if (!store_->isVisible(r)) continue;
    if (filterGroup_ == adFilterPendingRecords && !store_->isPending(r)) continue;
    if (filterCriteria_ && !filterCriteria_->matches(*store_, r)) continue;
    view.push_back(r);
  }
  // Sorted after filtering, and from store order, so rows with equal keys stay in the order they
  // were added.
  if (!sortText_.isEmpty()) sortRows(view, *store_, sortText_);
  emit rowsAboutToReset();
  view_ = std::move(view);
  invalidatePositions();
  emit rowsReset();
  // Comes after rowsReset, so listeners to moveComplete already see the new view. The former
  // position is not kept.
  moveTo(0);
}

// The row goes at the end even in a sorted view, and a row of one's own shows even if the filter
// would refuse it, until the next rebuild. Other members under a filter do not take it in.
void Recordset::onRowAdded(quint32 storeRow, bool own) {
  if (!own && (filterCriteria_ || filterGroup_ != adFilterNone)) return;
  emit rowAboutToBeInserted(qint64(view_.size()));
  view_.push_back(storeRow);
  invalidatePositions();
  emit rowInserted(qint64(view_.size()) - 1);
}

void Recordset::onRowGone(quint32 storeRow) {
  const qint64 index = viewIndexOf(storeRow);
  if (index < 0) return;
  emit rowAboutToBeRemoved(index);
  view_.erase(view_.begin() + index);
  invalidatePositions();
  // Keeps the position on the same row: at index 4, removing index 2 leaves the current row at 3.
  // Removing the current row leaves pos_ alone and marks it deleted.
  if (index < pos_) {
    --pos_;
  } else if (index == pos_) {
    onDeleted_ = true;
  }
  emit rowRemoved(index);
}

void Recordset::onValuesChanged(quint32 storeRow) {
  const qint64 index = viewIndexOf(storeRow);
  if (index >= 0) emit rowValuesChanged(index);
}

qsizetype Recordset::memoryUsage() const {
  if (!store_) return 0;
  // The shared store is counted in full here, so adding up the members of one store counts it
  // several times.
  return store_->memoryUsage() + qsizetype(view_.capacity() * sizeof(quint32));
}

// --- bulk loading

RowAppender::RowAppender(Recordset& rs) : rs_(rs) {
  rs_.requireOpen();
  // Marks where this load begins, so finish() can tell a first fill from rows added to existing
  // ones.
  firstRow_ = rs_.store_->rowCount();
}

RowAppender::~RowAppender() { finish(); }

void RowAppender::reserve(qsizetype rows) {
  RowStore& s = *rs_.store_;
  // `rows` is what will be added, on top of the rows already there.
  for (Column& c : s.columns) c.reserve(qsizetype(s.rowCount()) + rows);
  s.state.reserve(size_t(s.rowCount()) + size_t(rows));
}

bool RowAppender::addRaw(const char* const* values, const unsigned long* lengths) {
  RowStore& s = *rs_.store_;
  bool ok = true;
  // `&=` does not short-circuit, so the remaining columns still receive their values after one
  // fails; columns and state have to grow together.
  for (size_t i = 0; i < s.columns.size(); ++i) ok &= s.columns[i].appendRaw(values[i], qsizetype(lengths[i]));
  s.state.push_back(0);
  return ok;
}

void RowAppender::addRow(const QVariantList& values) {
  RowStore& s = *rs_.store_;
  const quint32 row = s.appendEmptyRow();
  s.setRowValues(row, values);
}

void RowAppender::finish() {
  if (finished_) return;
  // Set before the work, so the destructor's call does nothing after an explicit finish().
  finished_ = true;
  if (!rs_.store_) return;  // closed while loading: nothing to show
  RowStore& s = *rs_.store_;
  // Gives back the spare capacity left by growth, but only for loads of more than 1000 rows.
  if (s.rowCount() - firstRow_ > 1000) {
    for (Column& c : s.columns) c.squeeze();
    s.state.shrink_to_fit();
  }
  // On a first fill each member rebuilds once, which applies its filter and sort and puts it on
  // its first row, instead of signalling row by row.
  if (firstRow_ == 0) {
    for (Recordset* m : s.members) m->rebuildView();
    return;
  }
  for (quint32 r = firstRow_; r < s.rowCount(); ++r)
    for (Recordset* m : s.members) m->onRowAdded(r, m == &rs_);
  // A recordset that stood before the first row is put on it, without a moveComplete.
  if (!rs_.view_.empty() && rs_.pos_ < 0) rs_.pos_ = 0;
}

}  // namespace zbt::recordset
