// Changing rows: field assignment, AddNew/Update/CancelUpdate, Delete and
// the batch of pending changes, written through the store's writer.
#include <algorithm>

#include "platform/recordset/Recordset.h"
#include "platform/recordset/RowStore.h"

namespace zbt::recordset {

namespace {

// The writer's own number and text go through when given; a number of 0 becomes errWriteRefused
// and an empty text the general sentence.
[[noreturn]] void raiseWrite(const WriteError& e) {
  raise(e.number ? e.number : errWriteRefused,
        e.description.isEmpty() ? QStringLiteral("No se pudo escribir el registro.") : e.description);
}

}  // namespace

// Copies the current row into the edit buffer and leaves the store untouched until update(). The
// edit is tied to the store row, not the view position, because positions shift when rows come and
// go.
void Recordset::startEdit() {
  requireCurrent();
  requireUpdatable();
  editRow_ = storeRowOfCurrent();
  editValues_ = store_->rowValues(quint32(editRow_));
  editChanged_ = QVector<bool>(fieldCount(), false);
  editMode_ = adEditInProgress;
}

// Checks and conversion come before any edit state is touched, so if one raises, no edit is opened
// or altered.
void Recordset::setValue(int index, const QVariant& v) {
  requireCurrent();
  if (index < 0 || index >= fieldCount())
    raise(errItemNotFound, QStringLiteral("No se encontró el elemento %1 en la colección.").arg(index));
  requireUpdatable();
  const QVariant converted = convertForField(store_->fields[index], v);
  // One edit buffer serves the whole recordset, so an edit still open on another row is written
  // before this row's begins.
  if (editMode_ != adEditNone && editRow_ != storeRowOfCurrent()) flushEdit();
  if (editMode_ == adEditNone) startEdit();
  editValues_[index] = converted;
  editChanged_[index] = true;
  // Only this recordset's listeners are told here; clones hear of the new value from update(),
  // once it reaches the store.
  emit rowValuesChanged(pos_);
}

void Recordset::flushEdit() {
  if (editMode_ != adEditNone) update();
}

// The empty row enters the shared store at once, marked rowNew, and every clone is told of it.
// update() then fills it and cancelUpdate() marks it gone.
void Recordset::addNew() {
  requireOpen();
  requireUpdatable();
  flushEdit();
  // Remembered as a store row, since view positions may change before cancelUpdate() returns to
  // it; -1 means there was no current row.
  addReturnRow_ = (pos_ >= 0 && pos_ < qint64(view_.size()) && !onDeleted_) ? view_[size_t(pos_)] : -1;
  const quint32 row = store_->appendEmptyRow();
  store_->state[row] = rowNew;
  for (Recordset* m : store_->members) m->onRowAdded(row, m == this);
  editRow_ = row;
  editValues_ = QVariantList(fieldCount());
  editChanged_ = QVector<bool>(fieldCount(), false);
  editMode_ = adEditAdd;
  moveTo(viewIndexOf(row));
}

// With a batch lock the values only go into the store as a pending change; otherwise the writer,
// if there is one, must accept them first. The store changes after that point, so a refusal leaves
// the edit open to be corrected or cancelled.
void Recordset::update() {
  requireOpen();
  if (editMode_ == adEditNone) return;
  const quint32 row = quint32(editRow_);
  const bool adding = editMode_ == adEditAdd;
  const bool immediate = lockType_ != adLockBatchOptimistic;
  QVariantList values = editValues_;
  if (immediate && store_->writer) {
    RowWrite w;
    w.kind = adding ? RowWrite::Kind::Insert : RowWrite::Kind::Update;
    w.fields = &store_->fields;
    if (!adding) {
      w.original = store_->originalValues(row);
      w.originalStored = store_->originalStoredValues(row);
    }
    w.values = values;
    w.changed = editChanged_;
    if (!adding && !std::any_of(w.changed.begin(), w.changed.end(), [](bool c) { return c; })) {
      editMode_ = adEditNone;
      return;
    }
    WriteError err;
    // endBatch() runs even when beginBatch() or write() failed: it is told the outcome, and its
    // result says whether the write was kept.
    bool ok = store_->writer->beginBatch(store_->fields, err) && store_->writer->write(w, err);
    WriteError endErr;
    const bool kept = store_->writer->endBatch(ok, endErr);
    if (!ok || !kept) raiseWrite(ok ? endErr : err);
    // The store takes the values as the writer left them in w, which need not be those sent.
    values = w.values;
  }
  if (!immediate) {
    // The original has to be taken while the row still holds its old values, before setRowValues()
    // below overwrites them.
    store_->rememberOriginal(row);
    if (!adding) store_->state[row] |= rowModified;
  } else {
    // Nothing is pending any more: the new values become the baseline, so the saved original and
    // both flags go.
    store_->originals.erase(row);
    store_->state[row] = quint8(store_->state[row] & ~(rowNew | rowModified));
  }
  // An edited row takes only what was given: the fields left alone keep the
  // server's text they were read with, which finds the row next time.
  if (adding)
    store_->setRowValues(row, values);
  else
    store_->setRowValues(row, values, editChanged_);
  editMode_ = adEditNone;
  editRow_ = -1;
  for (Recordset* m : store_->members) m->onValuesChanged(row);
}

void Recordset::cancelUpdate() {
  requireOpen();
  if (editMode_ == adEditNone) return;
  const quint32 row = quint32(editRow_);
  const bool adding = editMode_ == adEditAdd;
  editMode_ = adEditNone;
  editRow_ = -1;
  if (!adding) {
    for (Recordset* m : store_->members) m->onValuesChanged(row);
    return;
  }
  // The row keeps its slot in the store and is only marked gone, so the store row numbers held by
  // clones stay valid.
  store_->state[row] = rowGone;
  for (Recordset* m : store_->members) m->onRowGone(row);
  // Goes back to the row current before addNew(), or to EOF when there was none or it is no longer
  // visible.
  const qint64 back = addReturnRow_ >= 0 ? viewIndexOf(quint32(addReturnRow_)) : -1;
  moveTo(back >= 0 ? back : qint64(view_.size()));
}

// During addNew() this amounts to cancelUpdate(). Otherwise a row never written just goes, an
// immediate lock writes the delete first, and a batch lock only flags the row.
void Recordset::deleteRecord(int affect) {
  requireOpen();
  if (affect != adAffectCurrent)
    raise(errArgumentsWrongType, QStringLiteral("Delete sólo admite el registro actual."));
  if (editMode_ == adEditAdd) {
    cancelUpdate();
    return;
  }
  requireCurrent();
  requireUpdatable();
  // Values assigned but not yet updated are dropped, not written.
  editMode_ = adEditNone;
  const quint32 row = quint32(storeRowOfCurrent());
  const bool immediate = lockType_ != adLockBatchOptimistic;
  if (store_->state[row] & rowNew) {
    store_->state[row] = rowGone;  // never written: nothing to undo elsewhere
  } else if (immediate) {
    if (store_->writer) {
      RowWrite w;
      w.kind = RowWrite::Kind::Delete;
      w.fields = &store_->fields;
      w.original = store_->originalValues(row);
      w.originalStored = store_->originalStoredValues(row);
      WriteError err, endErr;
      const bool ok = store_->writer->beginBatch(store_->fields, err) && store_->writer->write(w, err);
      const bool kept = store_->writer->endBatch(ok, endErr);
      if (!ok || !kept) raiseWrite(ok ? endErr : err);
    }
    store_->originals.erase(row);
    store_->state[row] = rowGone;
  } else {
    // The row leaves the views but stays in the store with its original, which updateBatch() needs
    // to delete it and cancelBatch() to bring it back.
    store_->rememberOriginal(row);
    store_->state[row] |= rowDeleted;
  }
  for (Recordset* m : store_->members) m->onRowGone(row);
}

// Sends the rows in order and stops at the first refusal, so writes[i] belongs to rows[i]. If the
// third of three is refused and endBatch() still reports the work kept, the first two are settled,
// the third stays pending and the error is raised.
void Recordset::writeRows(const std::vector<quint32>& rows, bool) {
  RecordWriter* writer = store_->writer.get();
  std::vector<RowWrite> writes;
  size_t written = 0;
  WriteError err;
  bool ok = true;
  if (writer) ok = writer->beginBatch(store_->fields, err);
  for (quint32 row : rows) {
    if (!ok) break;
    RowWrite w;
    w.fields = &store_->fields;
    const quint8 st = store_->state[row];
    // The order of the tests matters because flags combine: a row modified and then deleted is
    // sent as a delete, and one added and then edited as an insert.
    w.kind = (st & rowDeleted) ? RowWrite::Kind::Delete
             : (st & rowNew)   ? RowWrite::Kind::Insert
                               : RowWrite::Kind::Update;
    if (w.kind != RowWrite::Kind::Insert) {
      w.original = store_->originalValues(row);
      w.originalStored = store_->originalStoredValues(row);
    }
    if (w.kind != RowWrite::Kind::Delete) w.values = store_->rowValues(row);
    w.changed = QVector<bool>(fieldCount(), false);
    // Compared with the original rather than tracked per assignment, so a field taken from 10 to
    // 12 and back to 10 does not count as changed.
    for (int i = 0; i < fieldCount() && w.kind == RowWrite::Kind::Update; ++i)
      w.changed[i] = w.original.at(i) != w.values.at(i);
    if (writer) ok = writer->write(w, err);
    if (ok) {
      writes.push_back(std::move(w));
      ++written;
    }
  }
  bool kept = true;
  WriteError endErr;
  if (writer) kept = writer->endBatch(ok, endErr);
  // When the batch was not kept, no flag or original is touched, and all the rows can be sent
  // again.
  if (kept) {
    for (size_t i = 0; i < written; ++i) {
      const quint32 row = rows[i];
      if (store_->state[row] & rowDeleted) {
        store_->state[row] = rowGone;
      } else {
        if (writes[i].kind == RowWrite::Kind::Insert) store_->setRowValues(row, writes[i].values);
        store_->state[row] = 0;
      }
      store_->originals.erase(row);
      for (Recordset* m : store_->members) m->onValuesChanged(row);
    }
  }
  // The first failure wins: endErr is reported only when every write was accepted.
  if (!ok || !kept) raiseWrite(ok ? endErr : err);
}

void Recordset::updateBatch(int affect) {
  requireOpen();
  flushEdit();
  std::vector<quint32> rows;
  if (affect == adAffectCurrent) {
    if (onDeleted_ || pos_ < 0 || pos_ >= qint64(view_.size())) raiseBofEof();
    if (store_->isPending(view_[size_t(pos_)])) rows.push_back(view_[size_t(pos_)]);
  } else {
    // Walks the store, not the view, so that deleted rows and rows hidden by the filter are
    // written too.
    for (quint32 r = 0; r < store_->rowCount(); ++r)
      if (store_->isPending(r)) rows.push_back(r);
  }
  if (!rows.empty()) writeRows(rows, true);
}

// An open edit is dropped first. Added rows then go away, while modified and deleted ones get
// their original values back.
void Recordset::cancelBatch(int affect) {
  requireOpen();
  if (editMode_ != adEditNone) cancelUpdate();
  std::vector<quint32> rows;
  if (affect == adAffectCurrent) {
    if (onDeleted_ || pos_ < 0 || pos_ >= qint64(view_.size())) raiseBofEof();
    rows.push_back(view_[size_t(pos_)]);
  } else {
    for (quint32 r = 0; r < store_->rowCount(); ++r)
      if (store_->isPending(r)) rows.push_back(r);
  }
  bool reshaped = false;
  for (quint32 row : rows) {
    const quint8 st = store_->state[row];
    // Tested first because an added row may also carry rowModified, and it has no earlier version
    // to return to.
    if (st & rowNew) {
      store_->state[row] = rowGone;
      reshaped = true;
    } else if (st & (rowModified | rowDeleted)) {
      store_->restoreOriginal(row);
      store_->state[row] = 0;
      reshaped |= bool(st & rowDeleted);
    }
    store_->originals.erase(row);
  }
  // Rows that vanish or reappear change the shape of the views, which calls for a rebuild;
  // restored values alone need only a notice per row.
  for (Recordset* m : store_->members) {
    if (reshaped) {
      m->rebuildView();
    } else {
      for (quint32 row : rows) m->onValuesChanged(row);
    }
  }
}

int Recordset::status() const {
  requireCurrent();
  const quint8 st = store_->state[size_t(storeRowOfCurrent())];
  // A row added and then edited under a batch lock carries both flags and still counts as new.
  if (st & rowNew) return adRecNew;
  if (st & rowModified) return adRecModified;
  if (st & rowDeleted) return adRecDeleted;
  return adRecUnmodified;
}

// --- long fields in pieces

QVariant Field::getChunk(qint64 size) {
  const QVariant v = rs_->value(index_);
  if (rs_->chunkReadField_ != index_) {
    rs_->chunkReadField_ = index_;
    rs_->chunkReadOffset_ = 0;
  }
  const qint64 from = rs_->chunkReadOffset_;
  if (!v.isValid()) return {};
  if (v.typeId() == QMetaType::QByteArray) {
    const QByteArray b = v.toByteArray();
    // With 10 bytes and a size of 4, successive calls give 4, 4 and 2 bytes, then an invalid
    // QVariant that marks the end.
    if (from >= b.size()) return {};
    const QByteArray piece = b.mid(from, size);
    rs_->chunkReadOffset_ += piece.size();
    return piece;
  }
  const QString s = v.toString();
  if (from >= s.size()) return {};
  const QString piece = s.mid(from, size);
  rs_->chunkReadOffset_ += piece.size();
  return piece;
}

void Field::appendChunk(const QVariant& data) {
  const bool first = rs_->chunkAppendField_ != index_;
  QVariant next = data;
  if (!first) {
    const QVariant v = rs_->value(index_);
    if (isBinaryType(type())) {
      next = v.toByteArray() + data.toByteArray();
    } else {
      next = v.toString() + data.toString();
    }
  }
  rs_->setValue(index_, next);
  // Set only after the assignment succeeded, so if the first piece is refused, the next call still
  // replaces the value instead of adding to it.
  rs_->chunkAppendField_ = index_;
}

// --- reading in bulk

QVector<QVariantList> Recordset::getRows(qint64 rows, const QVariant& startBookmark, const QList<int>& fieldIndexes) {
  requireOpen();
  // The values are read straight from the store's columns below, so an open edit must be written
  // there first.
  flushEdit();
  if (startBookmark.isValid()) setBookmark(startBookmark);
  if (eof()) raiseBofEof();
  QList<int> cols = fieldIndexes;
  if (cols.isEmpty())
    for (int i = 0; i < fieldCount(); ++i) cols.append(i);
  QVector<QVariantList> out(cols.size());
  // From BOF (-1) reading starts at row 0. With 5 visible rows, position 1 and 3 rows asked for,
  // it reads 1 to 3 and stands on 4; asking for more than remain ends at EOF.
  qint64 i = std::max<qint64>(pos_, 0);
  const qint64 end = rows < 0 ? qint64(view_.size()) : std::min<qint64>(qint64(view_.size()), i + rows);
  for (; i < end; ++i)
    for (int c = 0; c < cols.size(); ++c) out[c].append(store_->columns[size_t(cols[c])].get(view_[size_t(i)]));
  moveTo(end);
  return out;
}

}  // namespace zbt::recordset
