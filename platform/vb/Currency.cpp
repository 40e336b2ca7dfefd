/*
 * Does Currency arithmetic and conversions on the raw count of ten-thousandths. The operators and
 * the text conversion work in 128 bits, round half to even where digits are lost, and narrow
 * through checkedRaw, which raises overflow instead of wrapping.
 */
#include "platform/vb/Currency.h"

#include <cmath>
#include <limits>

#include "platform/vb/Decimal.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace zbt::vb {

namespace {
const bool kRegistered = registerExactNumberConverters();

// As a double this rounds up to 2^63, one past the largest raw value, so fromDouble must refuse
// equality too.
constexpr double kLimit = 9223372036854775807.0;

int64_t checkedRaw(__int128 v) {
  if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min()) raiseOverflow();
  return static_cast<int64_t>(v);
}

// q = n / d with halves to even.
__int128 divideHalfEven(__int128 n, __int128 d) {
  if (d < 0) {
    n = -n;
    d = -d;
  }
  __int128 q = n / d;
  __int128 r = n % d;
  // Division truncates toward zero, so a negative remainder is shifted to make q the floor. For
  // -25000 / 10000, q goes from -2 to -3 with r 5000, an exact half, and the odd q then rises to
  // -2.
  if (r < 0) {
    q -= 1;
    r += d;
  }
  const __int128 twice = 2 * r;
  if (twice > d || (twice == d && (q % 2 != 0))) q += 1;
  return q;
}
}  // namespace

Currency Currency::fromDouble(double value) {
  const double scaled = roundHalfEven(value * kScale);
  if (!std::isfinite(scaled) || std::fabs(scaled) >= kLimit) raiseOverflow();
  return fromRaw(static_cast<int64_t>(scaled));
}

Currency Currency::fromString(const QString& text) {
  auto d = parseNumber(text);
  if (!d) raiseTypeMismatch();
  // digits × 10^(exponent + 4), exactly.
  QByteArray digits = d->digits;
  int shift = d->exponent + 4;
  while (digits.size() > 1 && digits.startsWith('0')) digits.remove(0, 1);
  if (shift > 0) {
    // Checked before the zeros are appended, so a huge exponent cannot ask for a huge buffer.
    if (digits.size() + shift > 25) raiseOverflow();
    digits.append(QByteArray(shift, '0'));
    shift = 0;
  }
  __int128 n = 0;
  const qsizetype keep = digits.size() + shift;  // digits above the fourth decimal
  for (qsizetype i = 0; i < std::max<qsizetype>(keep, 0); ++i) {
    n = n * 10 + (digits[i] - '0');
    // Stops long before 128 bits run out; checkedRaw applies the exact range.
    if (n > (__int128(1) << 70)) raiseOverflow();
  }
  if (keep < digits.size()) {
    // Round the dropped digits half to even.
    const QByteArray rest = digits.mid(std::max<qsizetype>(keep, 0));
    // For 0.000005 keep is -1 and the padding gives "05", so the first dropped digit is 0, not 5.
    const QByteArray padded = keep < 0 ? QByteArray(-keep, '0') + rest : rest;
    const char first = padded.at(0);
    const bool beyondHalf = padded.mid(1).count('0') != padded.size() - 1;
    if (first > '5' || (first == '5' && (beyondHalf || n % 2 != 0))) n += 1;
  }
  return fromRaw(checkedRaw(d->negative ? -n : n));
}

Currency Currency::fromVariant(const QVariant& value) {
  (void)kRegistered;
  if (value.typeId() == qMetaTypeId<Currency>()) return value.value<Currency>();
  // Going through text avoids the binary rounding of a double.
  if (value.typeId() == qMetaTypeId<Decimal>()) return fromString(value.value<Decimal>().toString());
  if (value.typeId() == QMetaType::QString) return fromString(value.toString());
  return fromDouble(CDbl(value));
}

QString Currency::toString() const {
  const bool negative = raw_ < 0;
  // Negated as unsigned because the lowest int64 has no positive counterpart.
  const unsigned long long a = negative ? 0ull - static_cast<unsigned long long>(raw_) : raw_;
  QString s = QString::number(a / kScale);
  QString frac = QString::number(a % kScale).rightJustified(4, QLatin1Char('0'));
  while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
  if (!frac.isEmpty()) s += QLatin1Char('.') + frac;
  return negative ? QLatin1Char('-') + s : s;
}

Currency Currency::operator-() const { return fromRaw(checkedRaw(-__int128(raw_))); }
Currency Currency::operator+(Currency o) const { return fromRaw(checkedRaw(__int128(raw_) + o.raw_)); }
Currency Currency::operator-(Currency o) const { return fromRaw(checkedRaw(__int128(raw_) - o.raw_)); }
Currency Currency::operator*(Currency o) const {
  // The product carries the scale twice: for 1.5 * 1.5, 225000000 is divided back to 22500, or
  // 2.25.
  return fromRaw(checkedRaw(divideHalfEven(__int128(raw_) * o.raw_, kScale)));
}
Currency Currency::operator/(Currency o) const {
  if (o.raw_ == 0) raiseDivisionByZero();
  return fromRaw(checkedRaw(divideHalfEven(__int128(raw_) * kScale, o.raw_)));
}

Currency CCur(const QVariant& value) { return Currency::fromVariant(value); }

}  // namespace zbt::vb
