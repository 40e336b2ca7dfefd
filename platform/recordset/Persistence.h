#pragma once
// Saving a recordset to a file and opening it again.
//
// Our own format (what save() writes): the 6 bytes "ZBTRS" and 0x01, then a
// QDataStream (Qt 6.4 encoding, big-endian) holding
//   QString source, qint32 lock type, qint32 field count,
//   per field: QString name, qint32 ADO type, qint64 defined size,
//              qint32 precision, qint32 numeric scale, qint32 attributes,
//              QString base table, QString base column,
//   qint64 row count, then per row and field: quint8 0 (Null) or 1, and
//   for 1 the value by the field's family: integers and booleans qint64
//   (true -1); reals double; dates qint64 Julian day + qint32 ms of the
//   day; text QString (UTF-16, any language); binary QByteArray; variant
//   QVariant.
// The visible rows are saved, in their order (as ADO saves under a filter),
// with their current values; pending changes are saved as values.
//
// open() reads that format and also ADO's XML persistence (a rowset
// schema with s:AttributeType per field and one z:row per row, as older
// files and the program's own resources carry it).
#include <QDataStream>
#include <QIODevice>
#include <QString>

#include <vector>

#include "platform/recordset/Recordset.h"

namespace zbt::recordset {

// Failures raise RecordsetError (errFile) with the reason.
void saveRecordset(const Recordset& rs, QIODevice& device);
void saveRecordset(const Recordset& rs, const QString& path);
RecordsetPtr openRecordset(QIODevice& device);
RecordsetPtr openRecordset(const QString& path);
RecordsetPtr readAdoXml(const QByteArray& xml);

// The same file row by row, for sets too large to hold in memory (backups
// of whole tables): the writer takes the fields, then each row's values
// (converted by the field's family as saveRecordset does), and writes the
// row count when it finishes, so its device must be seekable (unless the
// count is known beforehand and given). The reader
// gives the fields and the row count first, then the rows in their order.
class RecordsetFileWriter {
 public:
  RecordsetFileWriter(QIODevice& device, const FieldList& fields, const QString& source = {},
                      int lockType = adLockReadOnly, qint64 knownRows = -1);
  void addRow(const QVariantList& values);
  // Writes the row count; raises when the device refused anything.
  void finish();
  qint64 rowCount() const { return rows_; }

 private:
  QIODevice& device_;
  QDataStream out_;
  FieldList fields_;
  qint64 knownRows_ = -1;
  qint64 countAt_ = 0;
  qint64 rows_ = 0;
};

class RecordsetFileReader {
 public:
  // Raises when the device does not hold our own format.
  explicit RecordsetFileReader(QIODevice& device);
  const FieldList& fields() const { return fields_; }
  const QString& source() const { return source_; }
  int lockType() const { return lockType_; }
  qint64 rowCount() const { return rows_; }
  // The next row's values; false after the last. Raises on a damaged file.
  bool next(QVariantList& values);
  // The next row's values as the file holds them, for readers that pass rows
  // on without converting them (a table restored from its backup): texts as
  // UTF-8, bytes as they are, other kinds decoded. No allocation per row:
  // the values point into the reader's own buffers and stay valid until the
  // next call. A reader uses either next() or nextRaw(), not both. False
  // after the last row; raises on a damaged file.
  struct RawValue {
    enum Kind { Null, Text, Bytes, Decoded };
    Kind kind = Null;
    const char* data = nullptr;  // Text and Bytes
    qsizetype size = 0;
    QVariant decoded;  // Decoded
  };
  bool nextRaw(std::vector<RawValue>& values);

 private:
  qsizetype take(qsizetype n);
  void refill(qsizetype n);

  QDataStream in_;
  FieldList fields_;
  QString source_;
  int lockType_ = 0;
  qint64 rows_ = 0;
  qint64 read_ = 0;
  // nextRaw(): the file read ahead, the current row starting at rowStart_,
  // the UTF-8 of its texts, and where each value starts until the row is whole.
  std::vector<TypeFamily> families_;
  bool decodeAll_ = false;
  QByteArray buffer_;
  qsizetype rowStart_ = 0;
  qsizetype at_ = 0;
  QByteArray text_;
  std::vector<qsizetype> offsets_;
};
// Writes the visible rows in ADO's XML persistence form, as ADO saves a
// recordset as XML: plain ASCII (other characters as character references)
// with CR LF line ends, so the files the year close and older tools read
// stay readable by them; readAdoXml() reads it back to the same fields,
// types and values.
void saveAdoXml(const Recordset& rs, QIODevice& device);
void saveAdoXml(const Recordset& rs, const QString& path);

inline constexpr long errFile = 3709;

}  // namespace zbt::recordset
