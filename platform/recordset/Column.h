#pragma once
// One field's values for every row of a recordset, held compactly by the
// field's family: whole numbers as 32- or 64-bit integers, reals as
// doubles, exact amounts (DECIMAL, NUMERIC, currency) as 64-bit
// ten-thousandths with the rare wider value beside them, dates as one
// 64-bit key, binary as byte arrays, text as UTF-8
// laid end to end in one buffer with one end offset per row (a text
// changed after it was loaded moves to a side buffer). Nulls are one bit
// per row.
#include <unordered_map>
#include <QByteArray>
#include <QVariant>
#include <cstdint>
#include <vector>

#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/FieldInfo.h"

namespace zbt::recordset {

class Column {
 public:
  explicit Column(const FieldInfo& field);

  TypeFamily family() const { return family_; }
  int type() const { return type_; }
  qsizetype size() const { return size_; }
  void reserve(qsizetype rows);

  void appendNull();
  // A value as the server's text protocol gives it (nullptr: Null).
  // Returns false when the text does not read as the field's type (the
  // value is then Null).
  bool appendRaw(const char* data, qsizetype size);
  // A value converted to the field's type; throws RecordsetError
  // (errWrongValueType) when it cannot be.
  void append(const QVariant& value);
  void set(qsizetype row, const QVariant& value);
  QVariant get(qsizetype row) const;
  bool isNull(qsizetype row) const;
  // The server's own text of a date or time the value cannot carry (the
  // zero date, TIME beyond a day or negative, fractions finer than a
  // millisecond); an invalid QVariant otherwise. The value itself is then
  // Null (zero dates) or the nearest it can hold.
  QVariant storedText(qsizetype row) const;
  // A value as it was read put back, with the server's own text it came
  // with (an invalid text: none).
  void restore(qsizetype row, const QVariant& value, const QVariant& text);

  // Typed reads for criteria and sorting (the row must not be Null).
  qint64 intAt(qsizetype row) const;        // Integer, Boolean (-1 true)
  double realAt(qsizetype row) const;       // Real, also Integer, Boolean
  qint64 dateKeyAt(qsizetype row) const;    // DateTime, Date, Time
  QByteArrayView textAt(qsizetype row) const;  // Text, as UTF-8

  // Appends row `row` of a column of the same type, without conversion.
  void appendFrom(const Column& other, qsizetype row);
  // Gives back the room the growing vectors reserved beyond their rows.
  void squeeze();

  qsizetype memoryUsage() const;

 private:
  void setNullBit(qsizetype row, bool null);
  void growNulls();
  void storeText(qsizetype row, QByteArrayView utf8);
  bool isMoved(qsizetype row) const { return !moved_.empty() && moved_.count(quint32(row)); }
  bool appendRawDate(qsizetype row, const char* s, qsizetype n);
  void storeExact(qsizetype row, const QVariant& value);
  QVariant exactAt(qsizetype row) const;

  TypeFamily family_;
  int type_;
  bool wide_ = false;  // 64-bit integers
  bool exact_ = false;     // DECIMAL, NUMERIC, currency: no binary fractions
  bool asCurrency_ = false;  // exact values of at most four decimals come back as Currency
  int scale_ = 0;
  qsizetype size_ = 0;
  std::vector<quint64> nulls_;
  std::vector<qint32> i32_;
  std::vector<qint64> i64_;  // wide integers and date keys
  std::vector<double> real_;
  std::vector<char> text_;     // texts as loaded, end to end
  std::vector<quint32> ends_;  // end of each row's text in text_
  std::vector<char> movedText_;  // texts changed after loading
  std::unordered_map<quint32, std::pair<quint32, quint32>> moved_;  // row -> start, length in movedText_
  std::vector<QByteArray> bytes_;
  std::vector<QVariant> var_;
  std::unordered_map<quint32, QByteArray> wideExact_;  // row -> exact amounts beyond Currency
  std::unordered_map<quint32, QByteArray> storedText_;  // row -> server text of dates and times
};

// The value of one cell as the server's text protocol gives it, converted
// exactly as a recordset of that field reads it (nullptr: Null).
QVariant valueFromServerText(const FieldInfo& field, const char* data, qsizetype size);

// The value converted to the family of a type code, or an invalid QVariant
// (Null stays Null). Throws RecordsetError when it cannot be converted.
QVariant convertForType(int adoType, const QVariant& value);
// The same, and an exact amount in the form the field gives it back:
// Currency when the field's scale is at most four and the value fits, else
// Decimal with at least the field's scale.
QVariant convertForField(const FieldInfo& field, const QVariant& value);

}  // namespace zbt::recordset
