#pragma once
// A Qt table model over a recordset, for grids and pick lists: one row per
// visible row, one column per field, headers from the field names. It
// follows the recordset (filter, sort, added, removed and changed rows; the
// recordset tells each change before it happens, so proxies and selections
// over the model stay right) and,
// with a selection model attached, keeps the view's current row and the
// recordset's current row together in both directions.
#include <QAbstractTableModel>
#include <QPointer>
#include <QItemSelectionModel>

#include "platform/recordset/Recordset.h"

namespace zbt::recordset {

class RecordsetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit RecordsetModel(RecordsetPtr rs = {}, bool editable = false, QObject* parent = nullptr);

  void setRecordset(RecordsetPtr rs);
  RecordsetPtr recordset() const { return rs_; }
  void setEditable(bool editable) { editable_ = editable; }
  // The view's current row follows the recordset's moves and the other way.
  void followCursor(QItemSelectionModel* selection);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Moves the recordset to the row, assigns and saves the row; false (and
  // the row left unchanged) when the recordset refuses the value.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  QString lastError() const { return lastError_; }

 private:
  void onMoved();
  void onCurrentRowChanged(const QModelIndex& current);
  void connectRecordset();

  RecordsetPtr rs_;
  bool editable_ = false;
  QPointer<QItemSelectionModel> selection_;
  bool syncing_ = false;
  bool resetting_ = false;
  QString lastError_;
  QList<QMetaObject::Connection> connections_;
};

}  // namespace zbt::recordset
