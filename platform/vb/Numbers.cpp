/*
 * Converts between text, variants and numbers under fixed regional marks. Text is scanned into
 * exact decimal digits with a power of ten and becomes a double in one last step, so no rounding
 * builds up on the way. The strict reader accepts a text only as a whole and backs the numeric
 * test and the conversions, while Val stops quietly at the first character it cannot use. The
 * integer conversions all go through CDbl, then round half to even, then check the range. Number
 * to text starts from G15, which CStr and Str adjust.
 */
#include "platform/vb/Numbers.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/vb/Currency.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

namespace zbt::vb {

double DecimalText::toDouble() const {
  std::string s = digits.toStdString() + "e" + std::to_string(exponent);
  double v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars leaves v unchanged when the result is out of range, so a value has to be chosen
  // here.
  if (res.ec == std::errc::result_out_of_range) {
    // Huge exponents overflow; tiny ones underflow to zero.
    v = exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -v : v;
}

namespace {

// A cursor over text it does not own; the viewed string must outlive it. peek gives a null
// character past the end, so loops testing for a digit stop there without asking atEnd.
class Scanner {
 public:
  explicit Scanner(QStringView s) : s_(s) {}
  bool atEnd() const { return i_ >= s_.size(); }
  QChar peek(int ahead = 0) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : QChar(); }
  void next() { ++i_; }
  bool take(QChar c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }
  // Writes to negative for "-" alone, so the caller must initialise it; a "+" is consumed and
  // leaves it as it was.
  bool takeSign(bool* negative) {
    if (peek() == QLatin1Char('-')) *negative = true;
    else if (peek() != QLatin1Char('+')) return false;
    ++i_;
    return true;
  }
  void skipBlanks() {
    while (!atEnd() && peek().isSpace()) ++i_;
  }

 private:
  QStringView s_;
  qsizetype i_ = 0;
};

std::optional<DecimalText> fromInteger(long long v) {
  DecimalText d;
  d.negative = v < 0;
  d.digits = QByteArray::number(v < 0 ? -v : v);
  return d;
}

// Gives -1 for what is no hexadecimal digit. The caller still compares with its base, which is how
// an "8" ends an octal number.
int digitOf(QChar c) {
  if (c.isDigit()) return c.digitValue();
  const char u = c.toUpper().toLatin1();
  return (u >= 'A' && u <= 'F') ? u - 'A' + 10 : -1;
}

// "&H1F" or "&O17": 16-bit when it fits, as the original read them, else 32-bit.
std::optional<DecimalText> readRadix(Scanner& sc) {
  int base = 0;
  const QChar kind = sc.peek().toUpper();
  if (kind == QLatin1Char('H')) base = 16;
  else if (kind == QLatin1Char('O')) base = 8;
  else return std::nullopt;
  sc.next();
  unsigned long long v = 0;
  int count = 0;
  while (!sc.atEnd()) {
    const int d = digitOf(sc.peek());
    if (d < 0 || d >= base) break;
    v = v * base + d;
    // Checked after every digit, so v never grows enough to overflow in the next multiplication.
    if (v > 0xFFFFFFFFull) return std::nullopt;
    ++count;
    sc.next();
  }
  if (count == 0) return std::nullopt;
  // The top bit of the chosen width is the sign: "&HFFFF" is -1 and "&H8000" is -32768, but
  // "&H10000" is 65536.
  long long signedValue = v <= 0xFFFF ? static_cast<int16_t>(v) : static_cast<int32_t>(v);
  return fromInteger(signedValue);
}

}  // namespace

std::optional<DecimalText> parseNumber(QStringView text) {
  return parseNumber(text, regional().decimal, regional().thousands);
}

std::optional<DecimalText> parseNumber(QStringView text, QChar decimalMark, QChar thousandsMark) {
  const Regional& r = regional();
  Scanner sc(text);
  DecimalText d;
  bool sign = false, currency = false;
  sc.skipBlanks();
  const bool paren = sc.take(QLatin1Char('('));
  sc.skipBlanks();
  auto takeCurrency = [&] {
    // Tried before and after the sign, so "$-5" and "-$5" both read; the flag allows one symbol in
    // all. Just its first character is compared, and the symbol must not be empty.
    if (!currency && sc.take(r.currencySymbol.at(0))) {
      currency = true;
      sc.skipBlanks();
    }
  };
  takeCurrency();
  if (sc.takeSign(&d.negative)) {
    sign = true;
    sc.skipBlanks();
  }
  takeCurrency();
  if (sc.take(QLatin1Char('&'))) {
    auto v = readRadix(sc);
    sc.skipBlanks();
    // Unlike Val, this refuses anything left after the radix digits, and parentheses around them
    // too.
    if (!v || !sc.atEnd() || paren) return std::nullopt;
    if (d.negative) v->negative = !v->negative;
    return v;
  }
  bool anyDigit = false;
  while (!sc.atEnd()) {
    if (sc.peek().isDigit()) {
      d.digits += char(sc.peek().unicode());
      // From here on thousands marks are skipped wherever they stand in the integer part, so
      // "1,2,3" reads as 123 when the mark is a comma.
      anyDigit = true;
    } else if (!(anyDigit && sc.peek() == thousandsMark)) {
      break;
    }
    sc.next();
  }
  if (sc.take(decimalMark)) {
    while (sc.peek().isDigit()) {
      d.digits += char(sc.peek().unicode());
      // The digits run on without a point and the exponent records it: "12.34" is "1234" with
      // exponent -2.
      --d.exponent;
      anyDigit = true;
      sc.next();
    }
  }
  if (!anyDigit) return std::nullopt;
  const QChar e = sc.peek().toUpper();
  if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
    sc.next();
    bool expNegative = false;
    sc.takeSign(&expNegative);
    // An exponent letter without digits rejects the whole text; Val reads "1E" as 1.
    if (!sc.peek().isDigit()) return std::nullopt;
    long long ex = 0;
    while (sc.peek().isDigit()) {
      // The cap keeps a long run of exponent digits from overflowing.
      ex = std::min(ex * 10 + sc.peek().digitValue(), 100000LL);
      sc.next();
    }
    d.exponent += static_cast<int>(expNegative ? -ex : ex);
  }
  sc.skipBlanks();
  // A trailing sign counts only if none came before: "5-" is -5, while "-5-" leaves a character
  // over and fails below.
  if (!sign && sc.takeSign(&d.negative)) sc.skipBlanks();
  if (paren) {
    // Parentheses already mean negative, so a minus inside them is refused.
    if (d.negative || !sc.take(QLatin1Char(')'))) return std::nullopt;
    d.negative = true;
    sc.skipBlanks();
  }
  if (!sc.atEnd()) return std::nullopt;
  return d;
}

bool isEmptyValue(const QVariant& v) { return !v.isValid(); }
bool isNullValue(const QVariant& v) { return v.isValid() && v.isNull(); }
bool isNullOrEmpty(const QVariant& v) { return !v.isValid() || v.isNull(); }

namespace {
bool isDateValue(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}
// Values of these types go through parseNumber instead of QVariant's own conversion, so regional
// marks, currency and "&H" are understood.
bool isTextValue(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
}
}  // namespace

// Not an exact forecast of CDbl: a date is refused here yet converts there, and the text "1E999"
// passes here yet overflows there.
bool IsNumeric(const QVariant& value) {
  if (isEmptyValue(value)) return true;
  if (isNullValue(value) || isDateValue(value)) return false;
  if (isTextValue(value)) return parseNumber(value.toString()).has_value();
  if (value.typeId() == qMetaTypeId<Currency>()) return true;
  bool ok = false;
  (void)value.toDouble(&ok);
  return ok || value.typeId() == QMetaType::Bool;
}

double CDbl(const QVariant& value) {
  if (isEmptyValue(value)) return 0;
  if (isNullValue(value)) raiseTypeMismatch();
  // Must come before the general conversion, which would turn true into 1 instead of -1.
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? -1 : 0;
  if (isDateValue(value)) return toOADate(toDateTime(value));
  if (value.typeId() == qMetaTypeId<Currency>()) return value.value<Currency>().toDouble();
  if (isTextValue(value)) {
    auto d = parseNumber(value.toString());
    if (!d) raiseTypeMismatch();
    const double v = d->toDouble();
    if (std::isinf(v)) raiseOverflow();
    return v;
  }
  bool ok = false;
  const double v = value.toDouble(&ok);
  if (!ok) raiseTypeMismatch();
  return v;
}

namespace {
template <typename T>
T toIntegral(const QVariant& value) {
  // Rounds before the range check, so 255.4 fits a byte as 255 while 255.5 becomes 256 and
  // overflows.
  const double v = roundHalfEven(CDbl(value));
  if (v < double(std::numeric_limits<T>::min()) || v > double(std::numeric_limits<T>::max())) raiseOverflow();
  return static_cast<T>(v);
}
}  // namespace

int16_t CInt(const QVariant& value) { return toIntegral<int16_t>(value); }
int32_t CLng(const QVariant& value) { return toIntegral<int32_t>(value); }
uint8_t CByte(const QVariant& value) { return toIntegral<uint8_t>(value); }

bool CBool(const QVariant& value) {
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  if (isTextValue(value)) {
    const QString t = value.toString().trimmed();
    for (const char* yes : {"true", "verdadero"})
      if (t.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0) return true;
    for (const char* no : {"false", "falso"})
      if (t.compare(QLatin1String(no), Qt::CaseInsensitive) == 0) return false;
  }
  // Empty ends up false through CDbl's 0, while Null and text that is neither word nor number
  // raise its errors.
  return CDbl(value) != 0;
}

bool isYesWord(const QString& text) {
  static const QStringList yes{QString::fromUtf8("SÍ"), QStringLiteral("SI"), QStringLiteral("S"), QStringLiteral("YES"),
                               QStringLiteral("Y")};
  return yes.contains(text.trimmed().toUpper());
}

std::optional<bool> readFlag(const QVariant& value) {
  if (!value.isValid() || isNullValue(value)) return false;
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  const QString t = value.toString().trimmed().toUpper();
  if (t == QLatin1String("TRUE") || t == QLatin1String("VERDADERO") || isYesWord(t)) return true;
  if (t.isEmpty() || t == QLatin1String("FALSE") || t == QLatin1String("FALSO") || t == QLatin1String("NO") || t == QLatin1String("N"))
    return false;
  // Words are tried first; what is left must read as a number, or the answer is nothing rather
  // than an error as in CBool.
  const auto n = parseNumber(t);
  if (!n) return std::nullopt;
  return n->toDouble() != 0;
}

bool isFlagSet(const QVariant& value) { return readFlag(value).value_or(false); }

// Blanks are removed before scanning, so "1 2 3" reads as 123. Thousands marks are not known here:
// "1,234" gives 1.
double Val(const QString& text) {
  QString s;
  for (QChar c : text) {
    if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) s += c;
  }
  Scanner sc(s);
  bool negative = false;
  sc.takeSign(&negative);
  if (sc.take(QLatin1Char('&'))) {
    auto v = readRadix(sc);
    return v ? v->toDouble() * (negative ? -1 : 1) : 0;
  }
  DecimalText d;
  d.negative = negative;
  while (sc.peek().isDigit()) {
    d.digits += char(sc.peek().unicode());
    sc.next();
  }
  if (sc.take(QLatin1Char('.'))) {
    while (sc.peek().isDigit()) {
      d.digits += char(sc.peek().unicode());
      --d.exponent;
      sc.next();
    }
  }
  // Covers text without a leading number as well as a lone "." or sign.
  if (d.digits.isEmpty()) return 0;
  const QChar e = sc.peek().toUpper();
  if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
    sc.next();
    bool expNegative = false;
    sc.takeSign(&expNegative);
    // Stays 0 when no digits follow the letter, so the number read so far stands.
    int ex = 0;
    while (sc.peek().isDigit()) {
      ex = std::min(ex * 10 + sc.peek().digitValue(), 100000);
      sc.next();
    }
    d.exponent += expNegative ? -ex : ex;
  }
  const double v = d.toDouble();
  if (std::isinf(v)) raiseOverflow();
  return v;
}

double roundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double fl = std::floor(value);
  const double diff = value - fl;
  if (diff > 0.5) return fl + 1;
  if (diff < 0.5) return fl;
  // On an exact half, the even one of the two neighbours: 2.5 gives 2, 3.5 gives 4 and -2.5, whose
  // floor is -3, gives -2.
  return std::fmod(fl, 2.0) == 0 ? fl : fl + 1;
}

double Round(double value, int decimals) {
  // A negative count is treated as 0; it does not round to tens or hundreds.
  if (decimals <= 0) return roundHalfEven(value);
  const double scale = std::pow(10.0, decimals);
  const double scaled = value * scale;
  // Scaling went beyond the range of a double, so the value is returned unrounded.
  if (!std::isfinite(scaled)) return value;
  return roundHalfEven(scaled) / scale;
}

double Int(double value) { return std::floor(value); }
double Fix(double value) { return std::trunc(value); }

QString G15(double value) {
  // Also catches negative zero, which would otherwise keep its sign.
  if (value == 0) return QStringLiteral("0");
  char texto[40];
  if (std::isfinite(value)) {
    // The shortest text that reads back as the value: with 15 significant
    // digits or fewer, rounding to 15 cannot fall on a tie, and the
    // library's rounding is Qt's. Longer ones go to Qt, which breaks ties
    // its own way.
    auto r = std::to_chars(texto, texto + sizeof texto, value);
    int cifras = 0;
    bool ceros = true;
    for (const char* p = texto; p < r.ptr && *p != 'e'; ++p) {
      if (*p < '0' || *p > '9') continue;
      ceros = ceros && *p == '0';
      // Leading zeros do not count as significant: "0.00123" has 3.
      if (!ceros) ++cifras;
    }
    if (cifras <= 15) {
      // Written again because the shortest form chooses its notation by length, and 100000 may
      // stand there as "1e+05"; with precision 15 it is "100000".
      r = std::to_chars(texto, texto + sizeof texto, value, std::chars_format::general, 15);
      return QString::fromLatin1(texto, r.ptr - texto);
    }
  }
  return QString::number(value, 'g', 15);
}

QString CStr(double value) {
  QString s = G15(value);
  s.replace(QLatin1Char('e'), QLatin1Char('E'));
  return s;
}

QString Str(double value) {
  QString s = CStr(value);
  if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
  else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
  // The blank stands where a minus would: 0.5 gives " .5" and -0.5 gives "-.5".
  return value >= 0 ? QLatin1Char(' ') + s : s;
}

}  // namespace zbt::vb
