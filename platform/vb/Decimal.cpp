/*
 * Does exact decimal arithmetic on strings of ASCII digits held with a sign and a scale, so sums,
 * products and comparisons stay clear of a double's rounding. Text, currency and doubles are
 * turned into such a string and the operators combine the strings digit by digit. Results that may
 * carry spare zeros go through normalize(), whose form the text, comparison and rounding code
 * relies on. exactDecimal() is the way in from a QVariant, and the converters registered here are
 * the way out.
 */
#include "platform/vb/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <vector>

namespace zbt::vb {

namespace {

// a + b and a - b (a >= b) of digit strings of the same length.
QByteArray addDigits(const QByteArray& a, const QByteArray& b) {
  // One digit longer than the operands to hold the last carry: "99" + "01" gives "100". Without a
  // carry the first digit is a zero, which normalize() removes.
  QByteArray out(a.size() + 1, '0');
  int carry = 0;
  for (qsizetype i = a.size() - 1; i >= 0; --i) {
    const int s = (a[i] - '0') + (b[i] - '0') + carry;
    out[i + 1] = char('0' + s % 10);
    carry = s / 10;
  }
  out[0] = char('0' + carry);
  return out;
}

QByteArray subtractDigits(const QByteArray& a, const QByteArray& b) {
  QByteArray out(a.size(), '0');
  int borrow = 0;
  for (qsizetype i = a.size() - 1; i >= 0; --i) {
    int s = (a[i] - '0') - (b[i] - '0') - borrow;
    borrow = s < 0;
    // s runs from -10 (0 - 9 - 1) to 9, so adding 10 before the remainder gives the digit with or
    // without a borrow: "100" - "001" goes -1, -1, 0 and yields "099".
    out[i] = char('0' + (s + 10) % 10);
  }
  return out;
}

// Both magnitudes with the same scale and length.
void align(QByteArray& a, int sa, QByteArray& b, int sb) {
  // Scales are evened first, with zeros on the right, and then lengths, with zeros on the left:
  // 12.5 and 0.25 go from "125" and "025" to "1250" and "0025".
  if (sa < sb) a.append(QByteArray(sb - sa, '0'));
  if (sb < sa) b.append(QByteArray(sa - sb, '0'));
  const qsizetype n = std::max(a.size(), b.size());
  a = a.rightJustified(n, '0');
  b = b.rightJustified(n, '0');
}

// Every number type a caller may ask of the QVariant (toDouble, toInt,
// toUInt, toLongLong, toFloat...), by way of the double as those calls do
// for a double, plus the exact text and the truth value.
template <typename T, typename Doble, typename Texto>
void registerAs(Doble doble, Texto texto) {
  QMetaType::registerConverter<T, double>(doble);
  QMetaType::registerConverter<T, QString>(texto);
  QMetaType::registerConverter<T, float>([doble](const T& v) { return float(doble(v)); });
  QMetaType::registerConverter<T, bool>([doble](const T& v) { return doble(v) != 0; });
  // Going through a QVariant rounds to the nearest whole number, where a plain cast would cut the
  // decimals: 2.7 gives 3, not 2.
  QMetaType::registerConverter<T, qlonglong>([doble](const T& v) { return QVariant(doble(v)).toLongLong(); });
  QMetaType::registerConverter<T, qulonglong>([doble](const T& v) { return QVariant(doble(v)).toULongLong(); });
  QMetaType::registerConverter<T, int>([doble](const T& v) { return QVariant(doble(v)).toInt(); });
  QMetaType::registerConverter<T, uint>([doble](const T& v) { return QVariant(doble(v)).toUInt(); });
}

// Initialising this constant makes the registration run at start-up, without a call from the
// program.
const bool kRegistered = registerExactNumberConverters();

}  // namespace

// Callers that want a double, a whole number or a text of an amount get it
// from the QVariant. Both types are registered here, once, as either may
// travel without the other's code being linked in.
bool registerExactNumberConverters() {
  static const bool registered = [] {
    registerAs<Currency>([](const Currency& c) { return c.toDouble(); }, [](const Currency& c) { return c.toString(); });
    registerAs<Decimal>([](const Decimal& d) { return d.toDouble(); }, [](const Decimal& d) { return d.toString(); });
    return true;
  }();
  return registered;
}

// Restores the form the other methods count on: at least one digit before the point, no further
// leading zeros, and no minus on a zero, which operator<=> would otherwise put below a plain zero.
// "00012345" with scale 4 becomes "12345" (1.2345), and "5" with scale 2 becomes "005" (0.05).
// Trailing zeros after the point stay, as they belong to the scale.
void Decimal::normalize() {
  qsizetype i = 0;
  while (i + 1 < digits_.size() && digits_[i] == '0' && digits_.size() - i > scale_ + 1) ++i;
  digits_.remove(0, i);
  if (digits_.size() <= scale_) digits_ = digits_.rightJustified(scale_ + 1, '0');
  if (digits_.count('0') == digits_.size()) negative_ = false;
}

std::optional<Decimal> Decimal::parse(QByteArrayView text) {
  (void)kRegistered;
  qsizetype i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  while (n > i && text[n - 1] == ' ') --n;
  Decimal d;
  if (i < n && (text[i] == '-' || text[i] == '+')) d.negative_ = text[i++] == '-';
  QByteArray digits;
  int scale = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits.append(c);
      if (point) ++scale;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits.isEmpty()) return std::nullopt;
  // The exponent just moves the point: "1.5e3" has digits "15" and scale 1, and 1 - 3 = -2 appends
  // two zeros for 1500. "5e-3" gets scale 3 and normalize() pads it to 0.005.
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    int exponent = 0;
    qsizetype j = i + 1;
    if (j < n && text[j] == '+') ++j;
    const auto r = std::from_chars(text.data() + j, text.data() + n, exponent);
    // The exponent must reach the end of the text, and its limit, beyond a double's range, keeps a
    // short text from asking for a huge run of zeros.
    if (r.ec != std::errc() || r.ptr != text.data() + n || std::abs(exponent) > 400) return std::nullopt;
    scale -= exponent;
    if (scale < 0) {
      digits.append(QByteArray(-scale, '0'));
      scale = 0;
    }
  } else if (i != n) {
    return std::nullopt;
  }
  d.digits_ = digits;
  d.scale_ = scale;
  d.normalize();
  return d;
}

Decimal Decimal::fromCurrency(Currency c) {
  Decimal d;
  const qint64 raw = c.raw();
  d.negative_ = raw < 0;
  // Negated as unsigned because the lowest qint64 has no positive counterpart, while its magnitude
  // 9223372036854775808 fits a quint64.
  d.digits_ = QByteArray::number(raw < 0 ? 0ull - static_cast<quint64>(raw) : static_cast<quint64>(raw));
  d.scale_ = 4;
  d.normalize();
  return d;
}

Decimal Decimal::fromDouble(double value) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return parse(QByteArrayView(buffer, r.ptr - buffer)).value_or(Decimal());
}

QByteArray Decimal::toLatin1() const {
  QByteArray out;
  out.reserve(digits_.size() + 2);
  if (negative_) out.append('-');
  if (scale_ == 0) return out.append(digits_);
  out.append(digits_.left(digits_.size() - scale_));
  out.append('.');
  out.append(digits_.right(scale_));
  return out;
}

QString Decimal::toString() const { return QString::fromLatin1(toLatin1()); }

double Decimal::toDouble() const {
  const QByteArray t = toLatin1();
  double d = 0;
  std::from_chars(t.constData(), t.constData() + t.size(), d);
  return d;
}

std::optional<Currency> Decimal::toCurrency() const {
  QByteArray whole = digits_;
  int scale = scale_;
  // Zeros beyond the fourth decimal can go without changing the value: 1.50000 loses one and
  // carries on, 1.00001 gives no result.
  while (scale > 4) {
    if (!whole.endsWith('0')) return std::nullopt;
    whole.chop(1);
    --scale;
  }
  // With four decimals the digits are the raw currency amount: 1.5 becomes "15000".
  whole.append(QByteArray(4 - scale, '0'));
  quint64 magnitude = 0;
  const auto r = std::from_chars(whole.constData(), whole.constData() + whole.size(), magnitude);
  if (r.ec != std::errc()) return std::nullopt;
  const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative_ ? 1 : 0);
  if (magnitude > limit) return std::nullopt;
  return Currency::fromRaw(negative_ ? qint64(0ull - magnitude) : qint64(magnitude));
}

Decimal Decimal::withScale(int scale) const {
  Decimal d = *this;
  if (scale > scale_) {
    d.digits_.append(QByteArray(scale - scale_, '0'));
    d.scale_ = scale;
  }
  return d;
}

Decimal Decimal::rounded(int scale, Rounding how) const {
  scale = std::max(scale, 0);
  if (scale_ <= scale) return *this;
  Decimal d = *this;
  const qsizetype kept = digits_.size() - (scale_ - scale);
  const QByteArray dropped = digits_.mid(kept);
  d.digits_ = digits_.left(kept);
  d.scale_ = scale;
  const bool exact = dropped.count('0') == dropped.size();
  bool up = false;
  if (how == Rounding::Floor) {
    // Dropping digits moves towards zero, which is already down for a positive number; a negative
    // one needs a larger magnitude: -1.21 to one decimal is -1.3.
    up = negative_ && !exact;
  } else {
    // An exact half goes to the even digit, anything past it goes up: to two decimals 2.345 gives
    // 2.34, 2.355 gives 2.36 and 2.3451 gives 2.35.
    const bool beyondHalf = dropped.mid(1).count('0') != dropped.size() - 1;
    const bool odd = !d.digits_.isEmpty() && (d.digits_.back() - '0') % 2 != 0;
    up = dropped.at(0) > '5' || (dropped.at(0) == '5' && (beyondHalf || odd));
  }
  if (d.digits_.isEmpty()) d.digits_ = "0";
  if (up) {
    // One unit of the last digit kept, in magnitude.
    QByteArray one(d.digits_.size(), '0');
    one.back() = '1';
    // The carry may lengthen the number: 9.99 to one decimal is "99" + "01" = "100", read as 10.0.
    d.digits_ = addDigits(d.digits_, one);
  }
  d.normalize();
  return d;
}

Decimal Decimal::operator*(const Decimal& o) const {
  // Schoolbook, least significant digit first.
  std::vector<int> sum(size_t(digits_.size() + o.digits_.size()), 0);
  for (qsizetype i = digits_.size() - 1; i >= 0; --i)
    for (qsizetype j = o.digits_.size() - 1; j >= 0; --j)
      sum[size_t((digits_.size() - 1 - i) + (o.digits_.size() - 1 - j))] += (digits_[i] - '0') * (o.digits_[j] - '0');
  // Columns hold plain sums of products until this pass carries them over. The top column receives
  // nothing but carries and ends at 9 or less, since m digits times n digits give at most m + n.
  for (size_t k = 0; k + 1 < sum.size(); ++k) {
    sum[k + 1] += sum[k] / 10;
    sum[k] %= 10;
  }
  Decimal d;
  d.digits_.resize(qsizetype(sum.size()));
  for (size_t k = 0; k < sum.size(); ++k) d.digits_[qsizetype(sum.size() - 1 - k)] = char('0' + sum[k]);
  // Scales add up: 1.5 * 0.25 is 15 * 25 = 375 with scale 3, that is 0.375.
  d.scale_ = scale_ + o.scale_;
  d.negative_ = negative_ != o.negative_;
  d.normalize();
  return d;
}

Decimal Decimal::operator-() const {
  Decimal d = *this;
  d.negative_ = !negative_;
  d.normalize();
  return d;
}

Decimal Decimal::operator+(const Decimal& o) const {
  QByteArray a = digits_, b = o.digits_;
  align(a, scale_, b, o.scale_);
  Decimal d;
  d.scale_ = std::max(scale_, o.scale_);
  // With unlike signs the smaller magnitude is taken from the larger, whose sign the result keeps:
  // 2 + (-5) is "5" - "2" with a minus. Strings of equal length sort as their numbers do, so a >=
  // b finds the larger.
  if (negative_ == o.negative_) {
    d.digits_ = addDigits(a, b);
    d.negative_ = negative_;
  } else if (a >= b) {
    d.digits_ = subtractDigits(a, b);
    d.negative_ = negative_;
  } else {
    d.digits_ = subtractDigits(b, a);
    d.negative_ = o.negative_;
  }
  d.normalize();
  return d;
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
  if (negative_ != o.negative_) return negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
  QByteArray a = digits_, b = o.digits_;
  align(a, scale_, b, o.scale_);
  const int c = a.compare(b);
  const auto magnitude = c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater
                                                                     : std::strong_ordering::equal;
  if (!negative_) return magnitude;
  return c < 0 ? std::strong_ordering::greater : c > 0 ? std::strong_ordering::less : std::strong_ordering::equal;
}

bool isWholeNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
      return true;
    default:
      return false;
  }
}

bool isExactNumber(const QVariant& v) {
  return v.typeId() == qMetaTypeId<Decimal>() || v.typeId() == qMetaTypeId<Currency>();
}

std::optional<Decimal> exactDecimal(const QVariant& v) {
  if (v.typeId() == qMetaTypeId<Decimal>()) return v.value<Decimal>();
  if (v.typeId() == qMetaTypeId<Currency>()) return Decimal::fromCurrency(v.value<Currency>());
  switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Long:
    case QMetaType::SChar: case QMetaType::Char:
      return Decimal::parse(QByteArrayView(QByteArray::number(v.toLongLong())));
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::UShort: case QMetaType::ULong:
    case QMetaType::UChar:
      return Decimal::parse(QByteArrayView(QByteArray::number(v.toULongLong())));
    // A float is widened before its text is taken, so 0.1f gives 0.10000000149011612 and not 0.1.
    case QMetaType::Double: case QMetaType::Float: return Decimal::fromDouble(v.toDouble());
    case QMetaType::QString: return Decimal::parse(v.toString().trimmed());
    case QMetaType::QByteArray: return Decimal::parse(QByteArrayView(v.toByteArray().trimmed()));
    default: return std::nullopt;
  }
}

}  // namespace zbt::vb
