/*
 * Converts values to the type their field holds and keeps a column of them in typed vectors, with
 * Nulls in a bitmap beside them. Variants enter through append() and set(), which convert first,
 * while the server's text enters through appendRaw(), which parses straight into the vectors. New
 * rows begin in appendNull(), which gives them a slot in the vector of the column's family, so a
 * row number indexes that vector directly. What a slot cannot hold goes to side tables keyed by
 * row: amounts too large or too fine, original date texts and rewritten strings. get() and the
 * typed readers consult these tables again, so each write must keep slot, table and Null bit in
 * step.
 */
#include "platform/recordset/Column.h"

#include <QDateTime>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/recordset/RecordsetError.h"
#include "platform/recordset/ValueText.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace zbt::recordset {

namespace {

using vb::isNullOrEmpty;

// Being noreturn, it lets callers use an optional right after the check that calls it.
[[noreturn]] void wrongType(int adoType, const QVariant& v) {
  raise(errWrongValueType, QStringLiteral("El valor \"%1\" no es válido para un campo de tipo %2.")
                                   .arg(v.toString(), typeName(adoType)));
}

// INT UNSIGNED is wide too: it reaches 4294967295, which a signed 32-bit slot cannot hold.
bool isWideInteger(int t) { return t == adBigInt || t == adUnsignedBigInt || t == adUnsignedInt; }

bool isExactType(int t) { return t == adCurrency || t == adDecimal || t == adNumeric || t == adVarNumeric; }

std::optional<double> numberOf(const QVariant& v);

// An exact amount from a value of any kind: amounts and numeric text keep
// every digit, doubles give their shortest text, flags -1/0.
QVariant exactOf(int adoType, const QVariant& v) {
  if (zbt::vb::isExactNumber(v)) return v;
  // Raw amounts count ten-thousandths, so -10000 is -1, the number VB gives for True.
  if (v.typeId() == QMetaType::Bool) return QVariant::fromValue(zbt::vb::Decimal::fromCurrency(zbt::vb::Currency::fromRaw(v.toBool() ? -10000 : 0)));
  if (auto d = zbt::vb::exactDecimal(v)) return QVariant::fromValue(*d);
  const auto n = numberOf(v);
  // Infinity and NaN have no exact digits, so they are refused along with text that is not a
  // number.
  if (!n || !std::isfinite(*n)) wrongType(adoType, v);
  return QVariant::fromValue(zbt::vb::Decimal::fromDouble(*n));
}

// "-12.3456" straight into ten-thousandths, the fast path of amounts read
// from the server; false when the text has more decimals than four that are
// not zeros, or does not fit.
bool currencyFromText(const char* s, qsizetype n, qint64& raw) {
  qsizetype i = 0;
  const bool negative = n > 0 && s[0] == '-';
  if (n > 0 && (s[0] == '-' || s[0] == '+')) ++i;
  unsigned __int128 v = 0;
  int decimals = -1;
  bool any = false;
  for (; i < n; ++i) {
    const char c = s[i];
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9') return false;
    any = true;
    // Past the fourth decimal only zeros pass, so "1.23450" is accepted and "1.23456" is left to
    // the Decimal path of the caller.
    if (decimals >= 4) {
      if (c != '0') return false;
      continue;
    }
    v = v * 10 + unsigned(c - '0');
    if (decimals >= 0) ++decimals;
    // Stopping here keeps the 128-bit number from overflowing on a very long text, and leaves room
    // for the padding, which multiplies by 10000 at most. The real limit is checked after the
    // padding.
    if (v > (unsigned __int128)1 << 64) return false;
  }
  if (!any) return false;
  for (int d = std::max(decimals, 0); d < 4; ++d) v *= 10;
  // The negative side reaches one further, so -922337203685477.5808 still fits. The sign is then
  // applied in unsigned arithmetic, because negating that value as a signed number would overflow.
  const unsigned __int128 limit = (unsigned __int128)std::numeric_limits<qint64>::max() + (negative ? 1 : 0);
  if (v > limit) return false;
  raw = negative ? qint64(0ull - quint64(v)) : qint64(quint64(v));
  return true;
}

// The number behind a value of any kind, with dates as OLE day numbers and flags as -1 or 0. An
// empty result means there is none; infinity and NaN may come through, so callers that need a
// finite number test for it.
std::optional<double> numberOf(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: return parseNumber(v.toString());
    case QMetaType::QByteArray: return parseNumber(QString::fromUtf8(v.toByteArray()));
    case QMetaType::QDateTime: return oleFromDateTime(v.toDateTime());
    case QMetaType::QDate: return oleFromDateTime(QDateTime(v.toDate(), QTime(0, 0), Qt::UTC));
    default: break;
  }
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok) return std::nullopt;
  return d;
}

std::optional<QDateTime> dateOf(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      // The same clock reading is relabelled as UTC, without conversion, so that values from
      // different time zones compare by what they show.
      return QDateTime(dt.date(), dt.time(), Qt::UTC);
    }
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    // 30 December 1899 is day zero of OLE dates, so a bare time equals the fraction of a day it
    // stands for: 06:00 is 0.25.
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime(), Qt::UTC);
    case QMetaType::QString: return parseDateTime(v.toString());
    case QMetaType::QByteArray: return parseDateTime(QString::fromUtf8(v.toByteArray()));
    default: break;
  }
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok) return std::nullopt;
  return dateTimeFromOle(d);
}

QString textOf(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    // Fifteen digits hide the binary remainder of a double: 0.1 gives "0.1" and not
    // 0.10000000000000001.
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      // A midnight time is dropped, so a date and time of 7 May 2024 at 00:00 reads "07/05/2024".
      return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                      : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default: return v.toString();
  }
}

// CBool() throws on a value it cannot read; turning that into an empty result lets
// convertForType() raise its own error, which names the value and the type.
std::optional<bool> boolOf(const QVariant& v) {
  try {
    return zbt::vb::CBool(v);
  } catch (const zbt::vb::VbError&) {
    return std::nullopt;
  }
}

}  // namespace

// An invalid QVariant stands for Null in what this returns, and callers test isValid() for it. A
// value that does not fit the type raises and is not turned into Null.
QVariant convertForType(int adoType, const QVariant& v) {
  if (isNullOrEmpty(v)) return {};
  switch (typeFamily(adoType)) {
    case TypeFamily::Integer: {
      // Whole numbers stay whole: BIGINT values beyond a double's 53 bits keep every digit.
      if (isWideInteger(adoType) && (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::ULongLong ||
                                     v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt))
        return adoType == adUnsignedBigInt ? QVariant(v.toULongLong()) : QVariant(v.toLongLong());
      if (isWideInteger(adoType) && v.typeId() == QMetaType::QString) {
        const QByteArray t = v.toString().trimmed().toLatin1();
        qint64 i = 0;
        quint64 u = 0;
        // The text must be consumed to its end to be taken here, so "9007199254740993" keeps its
        // last digit, which a double would change to 2. A text with a fraction stops early and
        // goes on to numberOf().
        if (adoType == adUnsignedBigInt && !t.isEmpty() && std::from_chars(t.begin(), t.end(), u).ptr == t.end())
          return QVariant(qulonglong(u));
        if (!t.isEmpty() && std::from_chars(t.begin(), t.end(), i).ptr == t.end()) return QVariant(qlonglong(i));
      }
      const auto n = numberOf(v);
      if (!n || !std::isfinite(*n)) wrongType(adoType, v);
      // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
      const double r = std::nearbyint(*n);  // banker's rounding, as VB converts
      if (isWideInteger(adoType)) return QVariant(qlonglong(r));
      // The limits are those of the 32-bit slot, shared by all narrow integer types, and not those
      // of the particular column type. Without the test the cast to int would be undefined for
      // larger numbers.
      if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max()) wrongType(adoType, v);
      return QVariant(int(r));
    }
    case TypeFamily::Boolean: {
      const auto b = boolOf(v);
      if (!b) wrongType(adoType, v);
      return QVariant(*b);
    }
    case TypeFamily::Real: {
      if (isExactType(adoType)) return exactOf(adoType, v);
      const auto n = numberOf(v);
      if (!n) wrongType(adoType, v);
      return QVariant(*n);
    }
    case TypeFamily::DateTime:
    case TypeFamily::Date:
    case TypeFamily::Time: {
      const auto d = dateOf(v);
      if (!d || !d->isValid()) wrongType(adoType, v);
      // All three families parse a full date and time first, and a date or time field then keeps
      // its own half.
      if (typeFamily(adoType) == TypeFamily::Date) return QVariant(d->date());
      if (typeFamily(adoType) == TypeFamily::Time) return QVariant(d->time());
      return QVariant(*d);
    }
    case TypeFamily::Text: return QVariant(textOf(v));
    case TypeFamily::Binary:
      return v.typeId() == QMetaType::QByteArray ? v : QVariant(textOf(v).toUtf8());
    case TypeFamily::Variant: return v;
  }
  return v;
}

// Goes one step beyond convertForType() by giving exact amounts the form exactAt() returns:
// Currency for up to four decimals when the amount fits, otherwise a Decimal with the field's
// scale. Types that are not exact pass unchanged.
QVariant convertForField(const FieldInfo& field, const QVariant& value) {
  const QVariant v = convertForType(field.type, value);
  if (!v.isValid() || !isExactType(field.type)) return v;
  const zbt::vb::Decimal d = *zbt::vb::exactDecimal(v);
  if (field.type == adCurrency || field.numericScale <= 4)
    if (const auto c = d.toCurrency()) return QVariant::fromValue(*c);
  return QVariant::fromValue(d.withScale(field.numericScale));
}

// The choices that depend on the field are made once here. wide_ and exact_ decide which vector
// holds the rows, so they must not change after the first row.
Column::Column(const FieldInfo& field)
    : family_(typeFamily(field.type)),
      type_(field.type),
      wide_(isWideInteger(field.type)),
      exact_(isExactType(field.type)),
      asCurrency_(field.type == adCurrency || field.numericScale <= 4),
      scale_(field.numericScale) {}

// Only the vector this family uses is reserved. For text that means the end offsets, since the
// number of bytes is not known from the number of rows.
void Column::reserve(qsizetype rows) {
  const auto n = size_t(rows);
  nulls_.reserve((n + 63) / 64);
  switch (family_) {
    case TypeFamily::Integer:
    case TypeFamily::Boolean:
      if (wide_) i64_.reserve(n); else i32_.reserve(n);
      break;
    case TypeFamily::Real: if (exact_) i64_.reserve(n); else real_.reserve(n); break;
    case TypeFamily::DateTime:
    case TypeFamily::Date:
    case TypeFamily::Time: i64_.reserve(n); break;
    case TypeFamily::Text: ends_.reserve(n); break;
    case TypeFamily::Binary: bytes_.reserve(n); break;
    case TypeFamily::Variant: var_.reserve(n); break;
  }
}

void Column::growNulls() {
  // Expects size_ to be already raised. Each word covers 64 rows, so the 65th row gives (65 + 63)
  // / 64 = 2 and adds the second word.
  if (size_t(size_ + 63) / 64 > nulls_.size()) nulls_.push_back(0);
}

// Row 70 is bit 6 of word 1. A set bit means Null.
void Column::setNullBit(qsizetype row, bool null) {
  quint64& w = nulls_[size_t(row) / 64];
  const quint64 bit = quint64(1) << (row % 64);
  w = null ? (w | bit) : (w & ~bit);
}

bool Column::isNull(qsizetype row) const {
  return (nulls_[size_t(row) / 64] >> (row % 64)) & 1;
}

// A Null still takes a slot, filled with a placeholder, because a row number is used as the index
// in each vector. For text the new end equals the current one, which is a text of length zero.
void Column::appendNull() {
  ++size_;
  growNulls();
  switch (family_) {
    case TypeFamily::Integer:
    case TypeFamily::Boolean:
      if (wide_) i64_.push_back(0); else i32_.push_back(0);
      break;
    case TypeFamily::Real: if (exact_) i64_.push_back(0); else real_.push_back(0); break;
    case TypeFamily::DateTime:
    case TypeFamily::Date:
    case TypeFamily::Time: i64_.push_back(0); break;
    case TypeFamily::Text: ends_.push_back(quint32(text_.size())); break;
    case TypeFamily::Binary: bytes_.emplace_back(); break;
    case TypeFamily::Variant: var_.emplace_back(); break;
  }
  setNullBit(size_ - 1, true);
}

void Column::append(const QVariant& value) {
  // Converting before the row is added means that a value which raises leaves the column as it
  // was. set() converts again, which the already converted value passes through.
  const QVariant v = convertForType(type_, value);
  appendNull();
  if (v.isValid()) set(size_ - 1, v);
}

namespace {

// The numbers of a server date or time text in order ("2025-12-31
// 08:30:15.250" gives 2025, 12, 31, 8, 30, 15) and the milliseconds of its
// fraction; the count read, -1 when the text is not of that shape. Written
// by hand: the recordsets read hundreds of thousands of these.
int rawDateNumbers(const char* s, qsizetype n, int (&out)[6], int& ms) {
  int count = 0;
  qsizetype i = 0;
  ms = 0;
  while (i < n && count < 6) {
    const qsizetype start = i;
    int v = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
      // Nine digits are the most that surely fit an int, so a longer run is refused before it can
      // overflow.
      if (i - start >= 9) return -1;
      v = v * 10 + (s[i] - '0');
    }
    if (i == start) return -1;
    out[count++] = v;
    if (i < n && s[i] == '.') {
      int digits = 0;
      // Digits past the third are passed over and short fractions are padded: ".5" gives 500,
      // ".25" gives 250 and ".123456" gives 123.
      for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++digits)
        if (digits < 3) ms = ms * 10 + (s[i] - '0');
      for (int k = std::min(digits, 3); k < 3; ++k) ms *= 10;
      break;
    }
    if (i < n) ++i;  // the separator: '-', ' ' or ':'
  }
  return count;
}

// A time needs at least hours and minutes, a date at least year, month and day; the rest counts as
// zero. On false the caller keeps the text or reports it, and key must not be used.
bool parseRawDate(const char* s, qsizetype n, qint64& key, TypeFamily family) {
  int f[6] = {0, 0, 0, 0, 0, 0};
  int ms = 0;
  if (n > 0 && s[0] == '-') return false;  // a negative TIME
  const int got = rawDateNumbers(s, n, f, ms);
  if (family == TypeFamily::Time) {
    if (got < 2) return false;
    // QTime covers a single day, so a server TIME such as "25:00:00" is invalid here and its text
    // is kept by appendRawDate().
    const QTime time(f[0], f[1], f[2], ms);
    key = dateTimeKey(QDate(), time);
    return time.isValid();
  }
  if (got < 3) return false;
  const QDate date(f[0], f[1], f[2]);
  const QTime time(f[3], f[4], f[5], got == 6 ? ms : 0);
  if (!date.isValid() || !time.isValid()) return false;  // zero dates read as Null
  key = dateTimeKey(date, time);
  return true;
}

}  // namespace

bool Column::appendRaw(const char* s, qsizetype n) {
  // The row exists as a Null from the start. A text that cannot be read returns false with the row
  // still in place, so the columns of a row set stay the same length.
  appendNull();
  if (!s) return true;
  const qsizetype row = size_ - 1;
  switch (family_) {
    case TypeFamily::Integer:
    case TypeFamily::Boolean: {
      qint64 v = 0;
      // Byte values 0 and 1 are meant, not the characters: the text "1" is byte 49 and goes on to
      // the number parsing below.
      if (family_ == TypeFamily::Boolean && n == 1 && (s[0] == 0 || s[0] == 1)) {
        v = s[0];  // BIT(1) travels as a raw byte
      } else if (type_ == adUnsignedBigInt) {
        quint64 u = 0;  // the upper half of BIGINT UNSIGNED is kept by its bits
        if (std::from_chars(s, s + n, u).ec != std::errc()) return false;
        // 18446744073709551615 is held as -1 in the signed slot. get(), realAt() and set() test
        // for this type and treat the bits as unsigned.
        v = qint64(u);
      } else {
        auto r = std::from_chars(s, s + n, v);
        if (r.ec != std::errc()) {
          double dv = 0;
          auto r2 = std::from_chars(s, s + n, dv);
          if (r2.ec != std::errc()) return false;
          v = qint64(std::nearbyint(dv));
        }
      }
      // Any number other than zero becomes -1, the same form set() stores, so flags from both ways
      // compare equal.
      if (family_ == TypeFamily::Boolean) v = v ? -1 : 0;
      if (wide_) i64_[size_t(row)] = v; else i32_[size_t(row)] = qint32(v);
      break;
    }
    case TypeFamily::Real: {
      if (exact_) {
        // Amounts of up to four decimals go into the slot as ten-thousandths. The others keep
        // their digits as text in wideExact_, which the readers look at before the slot.
        if (currencyFromText(s, n, i64_[size_t(row)])) break;
        const auto d = zbt::vb::Decimal::parse(QByteArrayView(s, n));
        if (!d) return false;
        wideExact_[quint32(row)] = d->toLatin1();
        break;
      }
      double v = 0;
      auto r = std::from_chars(s, s + n, v);
      if (r.ec != std::errc()) return false;
      real_[size_t(row)] = v;
      break;
    }
    case TypeFamily::DateTime:
    case TypeFamily::Date:
    case TypeFamily::Time: return appendRawDate(row, s, n);
    case TypeFamily::Text: storeText(row, QByteArrayView(s, n)); break;
    case TypeFamily::Binary: bytes_[size_t(row)] = QByteArray(s, n); break;
    case TypeFamily::Variant: var_[size_t(row)] = QString::fromUtf8(s, n); break;
  }
  // Cleared last, once the value is stored; the early returns above rely on the row still being
  // Null.
  setNullBit(row, false);
  return true;
}

// Dates and times the value can carry exactly are stored by key; the rest
// keep the server's text beside a Null (what no QDate or QTime can hold:
// zero dates, negative TIME or beyond a day) or the nearest value (finer
// fractions than a millisecond).
bool Column::appendRawDate(qsizetype row, const char* s, qsizetype n) {
  const QByteArrayView text(s, n);
  qint64 key = 0;
  const bool zero = text.startsWith("0000-00-00");
  const bool parsed = !zero && parseRawDate(s, n, key, family_);
  bool finer = false;  // digits beyond the millisecond that are not zeros
  if (const qsizetype dot = text.indexOf('.'); dot >= 0)
    for (qsizetype i = dot + 4; i < n && !finer; ++i) finer = s[i] != '0';
  if (zero || !parsed || finer) storedText_[quint32(row)] = text.toByteArray();
  // The zero date and TIME beyond a day are the server's own values; any
  // other text that is no date does not read as the field's type.
  if (!parsed) return zero || family_ == TypeFamily::Time;
  i64_[size_t(row)] = key;
  setNullBit(row, false);
  return true;
}

// The server's text for a row whose value does not tell everything, or an invalid QVariant for the
// other rows. It can exist beside a Null, so isNull() alone does not show that the server sent
// nothing.
QVariant Column::storedText(qsizetype row) const {
  if (storedText_.empty()) return {};
  const auto it = storedText_.find(quint32(row));
  return it == storedText_.end() ? QVariant() : QVariant(QString::fromLatin1(it->second));
}

void Column::restore(qsizetype row, const QVariant& value, const QVariant& text) {
  set(row, value);
  // Has to come after set(), which erases the stored text of the row.
  if (text.isValid()) storedText_[quint32(row)] = text.toString().toLatin1();
}

void Column::storeExact(qsizetype row, const QVariant& v) {
  const auto r = quint32(row);
  // exactAt() and realAt() prefer the side table, so an entry left from an earlier value would
  // hide the new amount in the slot.
  wideExact_.erase(r);
  if (v.typeId() == qMetaTypeId<zbt::vb::Currency>()) {
    i64_[r] = v.value<zbt::vb::Currency>().raw();
    return;
  }
  const zbt::vb::Decimal d = v.value<zbt::vb::Decimal>();
  if (const auto c = d.toCurrency()) {
    i64_[r] = c->raw();
    return;
  }
  wideExact_[r] = d.toLatin1();
}

QVariant Column::exactAt(qsizetype row) const {
  if (!wideExact_.empty()) {
    const auto it = wideExact_.find(quint32(row));
    // The text was written by Decimal itself through toLatin1(), which is why the parse result is
    // used without a check.
    if (it != wideExact_.end()) return QVariant::fromValue(*zbt::vb::Decimal::parse(QByteArrayView(it->second)));
  }
  const auto c = zbt::vb::Currency::fromRaw(i64_[size_t(row)]);
  if (asCurrency_) return QVariant::fromValue(c);
  // The slot has four decimals whatever the field declares, so a field of finer scale gets its own
  // number of decimals back here.
  return QVariant::fromValue(zbt::vb::Decimal::fromCurrency(c).withScale(scale_));
}

// Texts lie end to end in text_, so only the last row can change length there; rewriting an
// earlier one would shift those after it. Other rows move to movedText_, and moved_ holds their
// offset and length.
void Column::storeText(qsizetype row, QByteArrayView utf8) {
  const auto r = size_t(row);
  const quint32 start = r == 0 ? 0 : ends_[r - 1];
  if (r + 1 == ends_.size() && ends_[r] == text_.size() && !isMoved(row)) {
    text_.resize(start);  // the last row's text is rewritten where it stands
    text_.insert(text_.end(), utf8.begin(), utf8.end());
    ends_[r] = quint32(text_.size());
    return;
  }
  auto it = moved_.find(quint32(row));
  // A moved text is overwritten in place when the new one is no longer than it. The recorded
  // length shrinks with it: after "abc" becomes "ab", a new "abc" is added at the end and the old
  // bytes stay unused.
  if (it != moved_.end() && it->second.second >= utf8.size()) {
    std::copy(utf8.begin(), utf8.end(), movedText_.begin() + it->second.first);
    it->second.second = quint32(utf8.size());
    return;
  }
  moved_[quint32(row)] = {quint32(movedText_.size()), quint32(utf8.size())};
  movedText_.insert(movedText_.end(), utf8.begin(), utf8.end());
}

// The row must already exist. A value that cannot be converted raises on the first line, before
// anything in the row has changed.
void Column::set(qsizetype row, const QVariant& value) {
  const QVariant v = convertForType(type_, value);
  const auto r = size_t(row);
  // The kept server text described the previous value, so it goes whatever the new value is.
  if (!storedText_.empty()) storedText_.erase(quint32(row));
  // The Null bit is what counts, so numbers and text may stay in their slots. Binary and Variant
  // contents are dropped so that they do not hold on to memory.
  if (!v.isValid()) {
    setNullBit(row, true);
    if (exact_) wideExact_.erase(quint32(row));
    if (family_ == TypeFamily::Binary) bytes_[r].clear();
    if (family_ == TypeFamily::Variant) var_[r] = QVariant();
    return;
  }
  switch (family_) {
    case TypeFamily::Integer:
      if (type_ == adUnsignedBigInt) i64_[r] = qint64(v.toULongLong());
      else if (wide_) i64_[r] = v.toLongLong();
      else i32_[r] = v.toInt();
      break;
    case TypeFamily::Boolean:
      if (wide_) i64_[r] = v.toBool() ? -1 : 0; else i32_[r] = v.toBool() ? -1 : 0;
      break;
    case TypeFamily::Real: if (exact_) storeExact(row, v); else real_[r] = v.toDouble(); break;
    // Dates, times and both together share one millisecond key in i64_, a date being stored at
    // midnight and a time without a date.
    case TypeFamily::DateTime: i64_[r] = dateTimeKey(v.toDateTime().date(), v.toDateTime().time()); break;
    case TypeFamily::Date: i64_[r] = dateTimeKey(v.toDate(), QTime(0, 0)); break;
    case TypeFamily::Time: i64_[r] = dateTimeKey(QDate(), v.toTime()); break;
    case TypeFamily::Text: storeText(row, v.toString().toUtf8()); break;
    case TypeFamily::Binary: bytes_[r] = v.toByteArray(); break;
    case TypeFamily::Variant: var_[r] = v; break;
  }
  setNullBit(row, false);
}

QVariant Column::get(qsizetype row) const {
  if (isNull(row)) return {};
  const auto r = size_t(row);
  switch (family_) {
    case TypeFamily::Integer:
      if (type_ == adUnsignedBigInt) return QVariant(qulonglong(i64_[r]));
      return wide_ ? QVariant(qlonglong(i64_[r])) : QVariant(int(i32_[r]));
    case TypeFamily::Boolean: return QVariant(wide_ ? i64_[r] != 0 : i32_[r] != 0);
    case TypeFamily::Real: return exact_ ? exactAt(row) : QVariant(real_[r]);
    case TypeFamily::DateTime: return QVariant(dateTimeFromKey(i64_[r]));
    case TypeFamily::Date: return QVariant(dateTimeFromKey(i64_[r]).date());
    // The remainder drops the whole days of the key and leaves the milliseconds since midnight.
    case TypeFamily::Time: return QVariant(QTime::fromMSecsSinceStartOfDay(int(i64_[r] % kMsPerDay)));
    case TypeFamily::Text: {
      const QByteArrayView t = textAt(row);
      // An empty text is a text, not a Null: it must go back as ''.
      if (t.isEmpty()) return QVariant(QStringLiteral(""));
      return QVariant(QString::fromUtf8(t.data(), t.size()));
    }
    case TypeFamily::Binary: return QVariant(bytes_[r]);
    case TypeFamily::Variant: return var_[r];
  }
  return {};
}

// Columns with the same layout copy the stored form directly; others go through get() and
// append(), which converts. o must be another column, as the view that textAt() gives would not
// survive growing the same buffer.
void Column::appendFrom(const Column& o, qsizetype row) {
  const auto r = size_t(row);
  if (o.isNull(row) || o.family_ != family_ || o.wide_ != wide_ || o.exact_ != exact_) {
    if (o.isNull(row)) appendNull(); else append(o.get(row));
    // A Null may carry a text, as a zero date does, so the text is copied on this path too.
    // append() has to come first, because its set() would erase it.
    if (!o.storedText_.empty() && o.storedText_.count(quint32(row))) storedText_[quint32(size_ - 1)] = o.storedText_.at(quint32(row));
    return;
  }
  appendNull();
  const auto w = size_t(size_ - 1);
  switch (family_) {
    case TypeFamily::Integer:
    case TypeFamily::Boolean:
      if (wide_) i64_[w] = o.i64_[r]; else i32_[w] = o.i32_[r];
      break;
    case TypeFamily::Real:
      if (!exact_) {
        real_[w] = o.real_[r];
      } else if (o.wideExact_.count(quint32(r))) {
        wideExact_[quint32(w)] = o.wideExact_.at(quint32(r));
      } else {
        i64_[w] = o.i64_[r];
      }
      break;
    case TypeFamily::DateTime:
    case TypeFamily::Date:
    case TypeFamily::Time:
      i64_[w] = o.i64_[r];
      if (!o.storedText_.empty() && o.storedText_.count(quint32(r))) storedText_[quint32(w)] = o.storedText_.at(quint32(r));
      break;
    case TypeFamily::Text: storeText(size_ - 1, o.textAt(row)); break;
    case TypeFamily::Binary: bytes_[w] = o.bytes_[r]; break;
    case TypeFamily::Variant: var_[w] = o.var_[r]; break;
  }
  setNullBit(size_ - 1, false);
}

void Column::squeeze() {
  const auto shrink = [](auto& v) {
    // Shrinking copies the vector, so it is done only when the spare room exceeds an eighth plus
    // 64: with 1000 elements, from a capacity of 1190 on.
    if (v.capacity() > v.size() + v.size() / 8 + 64) v.shrink_to_fit();
  };
  shrink(nulls_);
  shrink(i32_);
  shrink(i64_);
  shrink(real_);
  shrink(text_);
  shrink(ends_);
  shrink(bytes_);
  shrink(var_);
}

// For Integer, Boolean and Real columns; the other families do not fill the vector read here.
// Reals lose their fraction, so 2.9 gives 2. A Null row is not recognised, so callers ask isNull()
// first.
qint64 Column::intAt(qsizetype row) const {
  const auto r = size_t(row);
  if (family_ == TypeFamily::Real) return qint64(realAt(row));
  return wide_ ? i64_[r] : i32_[r];
}

// The value as a double for comparing, so exact amounts and 64-bit integers may lose their last
// digits. A slot of 125000 gives 12.5. Date columns give their key, and Null is not recognised
// here either.
double Column::realAt(qsizetype row) const {
  const auto r = size_t(row);
  if (family_ == TypeFamily::Real && exact_) {
    if (!wideExact_.empty() && wideExact_.count(quint32(r))) return zbt::vb::Decimal::parse(QByteArrayView(wideExact_.at(quint32(r))))->toDouble();
    return double(i64_[r]) / zbt::vb::Currency::kScale;
  }
  if (family_ == TypeFamily::Real) return real_[r];
  if (type_ == adUnsignedBigInt) return double(quint64(i64_[r]));
  if (family_ == TypeFamily::Integer || family_ == TypeFamily::Boolean) return double(wide_ ? i64_[r] : i32_[r]);
  if (family_ == TypeFamily::Variant) return var_[r].toDouble();
  return double(i64_[r]);
}

// Passes a single value through a column of one row, so it reads exactly as it would in a loaded
// recordset. A text that appendRaw() refuses comes back as Null, because the row stays marked so.
QVariant valueFromServerText(const FieldInfo& field, const char* data, qsizetype size) {
  Column column(field);
  if (!data) return {};
  column.appendRaw(data, size);
  return column.get(0);
}

// Meant for the date and time families, whose keys order as their values do within a column. A
// Null row gives whatever the slot holds, so isNull() has to be asked first.
qint64 Column::dateKeyAt(qsizetype row) const { return i64_[size_t(row)]; }

// The view points into the column's own buffer and holds until a later append or set changes it.
// Null and empty text both give an empty view; isNull() tells them apart.
QByteArrayView Column::textAt(qsizetype row) const {
  const auto r = size_t(row);
  if (isNull(row)) return {};
  if (isMoved(row)) {
    const auto& m = moved_.at(quint32(row));
    return QByteArrayView(movedText_.data() + m.first, qsizetype(m.second));
  }
  // A text starts where the previous one ends. With ends 3, 3 and 8, row 1 is empty and row 2
  // takes bytes 3 to 7.
  const quint32 start = r == 0 ? 0 : ends_[r - 1];
  return QByteArrayView(text_.data() + start, qsizetype(ends_[r] - start));
}

qsizetype Column::memoryUsage() const {
  qsizetype bytes = qsizetype(nulls_.capacity() * 8 + i32_.capacity() * 4 + i64_.capacity() * 8 +
                              real_.capacity() * 8 + text_.capacity() + ends_.capacity() * 4 +
                              movedText_.capacity() + moved_.size() * 24 + bytes_.capacity() * sizeof(QByteArray) +
                              var_.capacity() * sizeof(QVariant));
  // The vector's own size covers only the QByteArray objects, so the bytes each one holds are
  // added here. For Variant columns what the variants point to is not included, which makes the
  // total an estimate.
  for (const auto& b : bytes_) bytes += b.capacity();
  return bytes;
}

}  // namespace zbt::recordset
