// Filter, Find, Sort and the two kinds of copies.
#include "platform/recordset/Criteria.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/RowStore.h"

namespace zbt::recordset {

// A blank text or "0" removes the criteria; "0" is also what filterText() gives back when no
// filter is set. Criteria are compiled before filterText_ and filterGroup_ change, so a text that
// fails to compile leaves the earlier filter as it was.
void Recordset::setFilter(const QString& criteria) {
  requireOpen();
  flushEdit();
  const QString text = criteria.trimmed();
  if (text.isEmpty() || text == u"0") {
    filterCriteria_.reset();
    filterText_.clear();
  } else {
    filterCriteria_ = Criteria::compile(text, store_->fields);
    filterText_ = criteria;
  }
  filterGroup_ = adFilterNone;
  rebuildView();
}

// Filtering by group and filtering by criteria exclude each other: setting one clears the other.
// The group is checked before any filter member changes.
void Recordset::setFilter(int filterGroup) {
  requireOpen();
  flushEdit();
  if (filterGroup != adFilterNone && filterGroup != adFilterPendingRecords)
    raise(errArgumentsWrongType, QStringLiteral("Filtro no admitido: %1.").arg(filterGroup));
  filterCriteria_.reset();
  filterText_.clear();
  filterGroup_ = filterGroup;
  rebuildView();
}

QVariant Recordset::filter() const {
  if (!filterText_.isEmpty()) return filterText_;
  return filterGroup_;
}

QString Recordset::filterText() const { return filter().toString(); }

// Tests rows from the starting point, skipRecords rows further on in the search direction. From
// position 4, forward with a skip of 1, row 5 is the first one tested. The criteria are compiled
// before the bookmark is applied, so a bad text does not move the recordset to it.
bool Recordset::find(const QString& criteria, qint64 skipRecords, int direction, const FindStart& start) {
  requireOpen();
  flushEdit();
  const auto c = Criteria::compile(criteria, store_->fields);
  const qint64 n = qint64(view_.size());
  const qint64 step = direction == adSearchBackward ? -1 : 1;
  qint64 from = pos_;
  if (start.bookmark.isValid()) {
    setBookmark(start.bookmark);
    from = pos_;
  } else if (start.origin == adBookmarkFirst) {
    from = 0;
  } else if (start.origin == adBookmarkLast) {
    from = n - 1;
  } else if (onDeleted_) {
    // The deleted row stood just before pos_: the search starts beside it.
    from = step > 0 ? pos_ : pos_ - 1;
    // Stepping off the deleted row uses up one skip. With pos_ at 4 and a skip of 1, a forward
    // search tests row 4 first and a backward one row 3.
    skipRecords = std::max<qint64>(skipRecords - 1, 0);
  } else if (from < 0 && step > 0) {
    from = 0;  // from before the first row, forward: the first row is the first candidate
    skipRecords = std::max<qint64>(skipRecords - 1, 0);
  } else if (from >= n && step < 0) {
    from = n - 1;
    skipRecords = std::max<qint64>(skipRecords - 1, 0);
  }
  // A start outside the view, or an empty view, tests no row and counts as not found.
  for (qint64 i = from + step * skipRecords; i >= 0 && i < n; i += step) {
    if (c->matches(*store_, view_[size_t(i)])) {
      moveTo(i);
      return true;
    }
  }
  // A miss still moves the recordset: past the last row going forward, before the first going
  // backward.
  moveTo(step > 0 ? n : -1);
  return false;
}

// rebuildView() takes no argument, so the new text must be in sortText_ before the call; if it
// throws, the previous text is put back and the caller gets the error.
void Recordset::setSort(const QString& sort) {
  requireOpen();
  flushEdit();
  const QString previous = sortText_;
  sortText_ = sort.trimmed();
  try {
    rebuildView();
  } catch (...) {
    sortText_ = previous;
    throw;
  }
}

// The clone works on the same store, so both see the same rows, while filter and sort are not
// carried over. The store keeps a plain pointer to it, which must not outlive the clone. A
// negative lockType takes this recordset's own.
RecordsetPtr Recordset::clone(int lockType) {
  requireOpen();
  flushEdit();
  auto c = std::make_shared<Recordset>();
  c->store_ = store_;
  store_->members.push_back(c.get());
  c->source_ = source_;
  c->lockType_ = lockType < 0 ? lockType_ : lockType;
  c->cursorType_ = cursorType_;
  c->requery_ = requery_;
  c->rebuildView();
  return c;
}

namespace {

// Whether the rows a copy takes are all the stored rows, in stored order.
bool EveryRowInOrder(const RowStore& store, const std::vector<quint32>& view, bool onlyVisibleRows) {
  // A deleted row rules out the whole-column copy in either mode, since a copy never takes one.
  // The view matters only for onlyVisibleRows: with three stored rows, {0,1,2} passes and a sorted
  // {2,0,1} does not.
  const quint32 n = store.rowCount();
  for (quint32 r = 0; r < n; ++r)
    if (!store.isVisible(r)) return false;
  if (!onlyVisibleRows) return true;
  if (view.size() != n) return false;
  for (quint32 r = 0; r < n; ++r)
    if (view[r] != r) return false;
  return true;
}

}  // namespace

RecordsetPtr Recordset::copy(bool onlyVisibleRows, int lockType) const {
  requireOpen();
  auto c = std::make_shared<Recordset>();
  c->open(store_->fields, source_);
  c->lockType_ = lockType < 0 ? lockType_ : lockType;
  c->cursorType_ = cursorType_;
  RowAppender appender(*c);
  RowStore& to = *c->store_;
  const auto append = [&](quint32 row) {
    // This method is const and does not flush the edit, so the row being edited is copied with its
    // unsaved values instead of the stored ones.
    if (editMode_ != adEditNone && editRow_ == qint64(row)) {
      appender.addRow(editValues_);
      return;
    }
    for (size_t i = 0; i < to.columns.size(); ++i) to.columns[i].appendFrom(store_->columns[i], row);
    // The row count is the size of state, so it must grow by one with each row added to the
    // columns. Zero makes the row count as read, whatever was pending in the source.
    to.state.push_back(0);
  };
  if (editMode_ == adEditNone && EveryRowInOrder(*store_, view_, onlyVisibleRows)) {
    // Every stored row in stored order and none being edited: the columns
    // are taken whole, the same values without a step per row and field.
    for (size_t i = 0; i < to.columns.size(); ++i) to.columns[i] = store_->columns[i];
    to.state.assign(store_->rowCount(), 0);
  } else if (onlyVisibleRows) {
    appender.reserve(qsizetype(view_.size()));
    for (quint32 row : view_) append(row);
  } else {
    // Without onlyVisibleRows the filter and the sort are ignored: stored order, deleted rows left
    // out.
    for (quint32 r = 0; r < store_->rowCount(); ++r)
      if (store_->isVisible(r)) append(r);
  }
  appender.finish();
  return c;
}

}  // namespace zbt::recordset
