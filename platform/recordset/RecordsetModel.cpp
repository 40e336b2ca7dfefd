/*
 * Shows a recordset's visible rows and fields as a Qt table, reading values from it on demand and
 * keeping no copy. The recordset's paired signals become the model's begin and end calls, so views
 * follow changes made anywhere. After followCursor(), the selection's current row and the
 * recordset's position follow each other, and syncing_ keeps one move from echoing back. Edits go
 * through the recordset too, and the text of a refusal is kept in lastError_.
 */
#include "platform/recordset/RecordsetModel.h"

namespace zbt::recordset {

RecordsetModel::RecordsetModel(RecordsetPtr rs, bool editable, QObject* parent)
    : QAbstractTableModel(parent), editable_(editable) {
  setRecordset(std::move(rs));
}

void RecordsetModel::setRecordset(RecordsetPtr rs) {
  beginResetModel();
  // The old recordset may live on elsewhere; its signals must no longer reach this model.
  for (const auto& c : connections_) disconnect(c);
  connections_.clear();
  rs_ = std::move(rs);
  connectRecordset();
  endResetModel();
}

void RecordsetModel::connectRecordset() {
  if (!rs_) return;
  Recordset* r = rs_.get();
  // The recordset tells each change before making it, so the views (and a
  // proxy's mapping, and the selection) see the rows as they were at the
  // begin and as they are at the end.
  connections_ << connect(r, &Recordset::rowsAboutToReset, this, [this] {
    // Announcements may repeat before the rebuild is done, but Qt needs one begin for each end, so
    // only the first counts.
    if (resetting_) return;
    resetting_ = true;
    beginResetModel();
  });
  connections_ << connect(r, &Recordset::rowsReset, this, [this] {
    // A reset that was not announced still gets its begin.
    if (!resetting_) beginResetModel();
    resetting_ = false;
    endResetModel();
  });
  connections_ << connect(r, &Recordset::rowAboutToBeInserted, this,
                          [this](qint64 p) { beginInsertRows({}, int(p), int(p)); });
  connections_ << connect(r, &Recordset::rowInserted, this, [this](qint64) { endInsertRows(); });
  connections_ << connect(r, &Recordset::rowAboutToBeRemoved, this,
                          [this](qint64 p) { beginRemoveRows({}, int(p), int(p)); });
  connections_ << connect(r, &Recordset::rowRemoved, this, [this](qint64) { endRemoveRows(); });
  connections_ << connect(r, &Recordset::rowValuesChanged, this, [this](qint64 p) {
    emit dataChanged(index(int(p), 0), index(int(p), columnCount() - 1));
  });
  connections_ << connect(r, &Recordset::moveComplete, this, &RecordsetModel::onMoved);
}

void RecordsetModel::followCursor(QItemSelectionModel* selection) {
  if (selection_) disconnect(selection_, nullptr, this, nullptr);
  selection_ = selection;
  if (!selection_) return;
  connect(selection_, &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { onCurrentRowChanged(current); });
  onMoved();
}

void RecordsetModel::onMoved() {
  if (!selection_ || syncing_ || !rs_ || !rs_->isOpen()) return;
  const qint64 row = rs_->currentIndex();
  // At BOF or EOF there is no row to select, so the selection stays as it was.
  if (row < 0 || row >= rs_->recordCount()) return;
  // setCurrentIndex() calls onCurrentRowChanged() before returning, which would otherwise act on
  // the recordset again.
  syncing_ = true;
  // Keeps the user's column; with no current index the column is -1 and becomes 0.
  const int column = std::max(selection_->currentIndex().column(), 0);
  selection_->setCurrentIndex(index(int(row), column),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  syncing_ = false;
}

void RecordsetModel::onCurrentRowChanged(const QModelIndex& current) {
  if (syncing_ || !rs_ || !rs_->isOpen() || !current.isValid()) return;
  if (rs_->currentIndex() == current.row()) return;
  syncing_ = true;
  try {
    // Model rows count from 0 and positions from 1, so row 0 is position 1.
    rs_->setAbsolutePosition(current.row() + 1);
  } catch (const RecordsetError& e) {
    lastError_ = e.description();
  }
  syncing_ = false;
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !rs_ || !rs_->isOpen()) return 0;
  return int(rs_->recordCount());
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid() || !rs_ || !rs_->isOpen()) return 0;
  return rs_->fieldCount();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  if (index.row() >= rowCount() || index.column() >= columnCount()) return {};
  return rs_->valueAt(index.row(), index.column());
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || !rs_) return {};
  // A closed recordset has a column count of 0, so its fields are not asked for.
  if (orientation == Qt::Horizontal) return section < columnCount() ? rs_->fields()[section].name : QVariant();
  return section + 1;
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && editable_ && rs_ && rs_->lockType() != adLockReadOnly) f |= Qt::ItemIsEditable;
  return f;
}

// Each cell is committed by itself: move to the row, assign, update. The views need no dataChanged
// here, as rowValuesChanged already brings it.
bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!editable_ || role != Qt::EditRole || !index.isValid()) return false;
  try {
    if (rs_->currentIndex() != index.row()) rs_->setAbsolutePosition(index.row() + 1);
    rs_->setValue(index.column(), value);
    rs_->update();
    lastError_.clear();
    return true;
  } catch (const RecordsetError& e) {
    lastError_ = e.description();
    try {
      // A refused update leaves the edit open; cancelling it makes the stored value show again. A
      // failure here is ignored so that lastError_ keeps the first cause.
      rs_->cancelUpdate();
    } catch (const RecordsetError&) {
    }
    return false;
  }
}

}  // namespace zbt::recordset
