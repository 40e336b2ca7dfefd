#pragma once
// An in-memory, fully fetched recordset that behaves as ADO's client-side
// static cursor: exact RecordCount, BOF/EOF, moves, 1-based
// AbsolutePosition, bookmarks, Filter/Find/Sort in ADO criteria syntax,
// clones that share the rows, changes written back through a RecordWriter,
// and a moveComplete() signal after every move.
//
// Failures raise RecordsetError (number and description, as ADO's errors).
// Recordsets are handled through RecordsetPtr (shared ownership); a clone
// keeps the shared rows alive.
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/FieldInfo.h"
#include "platform/recordset/RecordWriter.h"
#include "platform/recordset/RecordsetError.h"

namespace zbt::recordset {

class Recordset;
class RowStore;
class Criteria;
using RecordsetPtr = std::shared_ptr<Recordset>;

// Where Find starts: the current row, the first or last row, or a bookmark.
struct FindStart {
  int origin = adBookmarkCurrent;  // adBookmarkCurrent, adBookmarkFirst, adBookmarkLast
  QVariant bookmark;               // used when valid
  static FindStart first() { return {adBookmarkFirst, {}}; }
  static FindStart last() { return {adBookmarkLast, {}}; }
  static FindStart at(const QVariant& bookmark) { return {adBookmarkCurrent, bookmark}; }
};

// One field of the current row, as rs->field("Nombre").value().
class Field {
 public:
  Field(Recordset* rs, int index) : rs_(rs), index_(index) {}
  int index() const { return index_; }
  const FieldInfo& info() const;
  QString name() const { return info().name; }
  int type() const { return info().type; }
  qint64 definedSize() const { return info().definedSize; }
  int precision() const { return info().precision; }
  int numericScale() const { return info().numericScale; }
  int attributes() const { return info().attributes; }
  QVariant value() const;
  void setValue(const QVariant& value);
  bool isNull() const { return !value().isValid(); }
  qint64 actualSize() const;  // bytes of binary, characters of text
  QVariant originalValue() const;
  // The value as the server stored it: value(), or the server's text of a
  // date or time no QDate/QTime carries (see Column::storedText). What a
  // faithful copy of the row writes.
  QVariant storedValue() const;
  // Long fields in pieces: GetChunk reads on from where the last read of
  // the same field stopped (a move starts again at 0); AppendChunk's first
  // call on a field replaces its value, later calls add to it.
  QVariant getChunk(qint64 size);
  void appendChunk(const QVariant& data);

 private:
  Recordset* rs_;
  int index_;
};

class Recordset : public QObject {
  Q_OBJECT
 public:
  Recordset();
  ~Recordset() override;
  static RecordsetPtr create() { return std::make_shared<Recordset>(); }

  // --- structure and opening
  // Fields.Append on a closed recordset (fabricated recordsets).
  void appendField(const QString& name, int type, qint64 definedSize = 0, int attributes = 0,
                   int precision = 0, int numericScale = 0);
  void appendField(const FieldInfo& field);
  // Opens with the appended fields and no source (no rows).
  void open();
  // Opens with the given fields; rows then come through RowAppender.
  void open(const FieldList& fields, const QString& source = {});
  void close();
  int state() const { return store_ ? adStateOpen : adStateClosed; }
  bool isOpen() const { return store_ != nullptr; }
  QString source() const { return source_; }
  void setSource(const QString& source) { source_ = source; }
  int lockType() const { return lockType_; }
  void setLockType(int lockType) { lockType_ = lockType; }
  int cursorType() const { return cursorType_; }
  void setCursorType(int cursorType) { cursorType_ = cursorType; }
  void setWriter(std::shared_ptr<RecordWriter> writer);
  std::shared_ptr<RecordWriter> writer() const;
  // Requery: the handler (set by whoever opened the recordset) empties it
  // with resetRows() and fetches the rows again.
  void setRequeryHandler(std::function<void(Recordset&)> handler) { requery_ = std::move(handler); }
  void requery();
  void resetRows();

  // --- fields of the current row
  int fieldCount() const;
  const FieldList& fields() const;
  int fieldIndex(QStringView name) const;  // -1 when absent
  Field field(int index);
  Field field(QStringView name);  // raises errItemNotFound when absent
  QVariant value(int index) const;
  QVariant value(QStringView name) const;
  void setValue(int index, const QVariant& value);
  void setValue(QStringView name, const QVariant& value);
  // A visible row's value without moving (0-based position).
  QVariant valueAt(qint64 position, int index) const;
  // A visible row's text as stored (UTF-8), for readers that only look at it
  // and need no QString; none when the field holds no text, the value is Null
  // or the row is being edited (valueAt answers those).
  std::optional<QByteArrayView> textAt(qint64 position, int index) const;
  QVariant storedValue(int index) const;

  // --- moves and positions
  qint64 recordCount() const;  // visible rows (under the filter)
  bool bof() const;
  bool eof() const;
  void moveFirst();
  void moveLast();
  void moveNext();
  void movePrevious();
  void move(qint64 rows, const QVariant& startBookmark = {});
  qint64 absolutePosition() const;  // 1-based, or adPosBOF / adPosEOF / adPosUnknown
  void setAbsolutePosition(qint64 position);
  QVariant bookmark() const;
  void setBookmark(const QVariant& bookmark);
  // 0-based position of the current row in the visible rows, -1 at BOF or
  // when there is no current row, recordCount() at EOF.
  qint64 currentIndex() const;

  // --- filter, find, sort
  // Criteria text ("Nombre LIKE 'A*' AND Precio > 10"), "" to clear.
  void setFilter(const QString& criteria);
  void setFilter(int filterGroup);  // adFilterNone, adFilterPendingRecords
  QVariant filter() const;          // the criteria text, or the group number
  QString filterText() const;       // the filter as text; "0" when none
  // Returns true when a row matched (it becomes current); otherwise the
  // recordset stands at EOF (forward) or BOF (backward).
  bool find(const QString& criteria, qint64 skipRecords = 0, int direction = adSearchForward,
            const FindStart& start = {});
  void setSort(const QString& sort);  // "Campo", "Campo DESC, Otro ASC"; "" to clear
  QString sort() const { return sortText_; }

  // --- copies
  // A recordset over the same rows with its own position, filter and sort;
  // changes made through either are seen by both. lockType -1 keeps ours.
  RecordsetPtr clone(int lockType = -1);
  // An independent in-memory copy (no writer): the visible rows in their
  // order, or every row in stored order. lockType -1 keeps ours.
  RecordsetPtr copy(bool onlyVisibleRows = true, int lockType = -1) const;

  // --- changes
  void addNew();
  void update();
  void cancelUpdate();
  void deleteRecord(int affect = adAffectCurrent);
  void updateBatch(int affect = adAffectAll);
  void cancelBatch(int affect = adAffectAll);
  int editMode() const { return editMode_; }
  int status() const;  // RecordStatusEnum of the current row

  // --- reading in bulk
  // GetRows: values as [field][row], from the current row (or the bookmark)
  // on; the recordset moves past the rows read. rows -1: to the end.
  QVector<QVariantList> getRows(qint64 rows = -1, const QVariant& startBookmark = {},
                                const QList<int>& fieldIndexes = {});

  // Memory the rows take (values, texts, per-row state), in bytes.
  qsizetype memoryUsage() const;

 signals:
  void moveComplete();
  // Views (the item model of grids and their proxies) must hear of a change
  // before it happens, so each change is told twice: "about to" while the
  // rows are still as they were, then done.
  void rowsAboutToReset();                      // the visible rows (or the fields) are about to be rebuilt
  void rowsReset();                             // the visible rows were rebuilt
  void rowAboutToBeInserted(qint64 position);  // a row is about to be added at that position
  void rowInserted(qint64 position);            // a row was added at that position
  void rowAboutToBeRemoved(qint64 position);   // the row at that position is about to go away
  void rowRemoved(qint64 position);             // the row at that position went away
  void rowValuesChanged(qint64 position); // values of the row at that position changed

 private:
  friend class RowAppender;
  friend class RowStore;
  friend class Field;

  void requireOpen() const;
  void requireCurrent() const;
  void requireUpdatable() const;
  qint64 storeRowOfCurrent() const;
  qint64 viewIndexOf(quint32 storeRow) const;
  void rebuildView();
  void moveTo(qint64 index);  // emits moveComplete
  void flushEdit();
  void startEdit();
  void finishEdit();
  void writeRows(const std::vector<quint32>& rows, bool batch);
  void onRowAdded(quint32 storeRow, bool own);
  void onRowGone(quint32 storeRow);
  void onValuesChanged(quint32 storeRow);
  void invalidatePositions() { positionsValid_ = false; }
  void setChunkState(int readField, qint64 readOffset, int appendField);

  std::shared_ptr<RowStore> store_;
  FieldList pendingFields_;
  std::vector<quint32> view_;
  qint64 pos_ = -1;
  bool onDeleted_ = false;
  QString filterText_;
  int filterGroup_ = adFilterNone;
  std::shared_ptr<Criteria> filterCriteria_;
  QString sortText_;
  QString source_;
  int lockType_ = adLockOptimistic;
  int cursorType_ = adOpenStatic;
  std::function<void(Recordset&)> requery_;

  int editMode_ = adEditNone;
  qint64 editRow_ = -1;  // store row being edited or added
  QVariantList editValues_;
  QVector<bool> editChanged_;
  qint64 addReturnRow_ = -1;  // store row current before AddNew

  int chunkReadField_ = -1;
  qint64 chunkReadOffset_ = 0;
  int chunkAppendField_ = -1;

  mutable std::vector<qint32> positions_;  // store row -> view index, -1 when hidden
  mutable bool positionsValid_ = false;
};

// Fills an open recordset fast: one call per row, values as the server's
// text protocol gives them (or as QVariants). finish() (or the destructor)
// shows the rows and moves to the first one.
class RowAppender {
 public:
  explicit RowAppender(Recordset& rs);
  ~RowAppender();
  RowAppender(const RowAppender&) = delete;
  RowAppender& operator=(const RowAppender&) = delete;
  void reserve(qsizetype rows);
  // values[i] nullptr: Null; lengths[i] bytes of values[i]. Returns false
  // when a value did not read as its field's type (it is kept as Null).
  bool addRaw(const char* const* values, const unsigned long* lengths);
  void addRow(const QVariantList& values);  // converted as assignments are
  void finish();

 private:
  Recordset& rs_;
  quint32 firstRow_;
  bool finished_ = false;
};

}  // namespace zbt::recordset

// A recordset travels in a QVariant by reference.
Q_DECLARE_METATYPE(zbt::recordset::RecordsetPtr)
