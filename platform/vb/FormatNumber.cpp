// Number pictures: "0" and "#" digit places, "." the decimal point, "," for
// thousands (or, right before the point, thousands scaling; or the decimal
// mark of a percentage picture without a point), "%" (× 100),
// "E+"/"E-" exponents, quoted or escaped literals. Rounding is half away from
// zero on the value's 15 significant digits, as the original did.
#include <QList>
#include <algorithm>
#include <cmath>

#include "platform/vb/FormatParts.h"
#include "platform/vb/Regional.h"

namespace zbt::vb::detail {

namespace {

// tokenize assigns these by character and analyse decides their role. A Comma or Exp that analyse
// puts to no use has no text in literalText, so it vanishes from the output.
enum class Kind { Zero, Hash, Point, Comma, Percent, Exp, Literal };

// text holds what a Literal or Percent shows and, for an Exp, the letter as typed, so "e+" stays
// lowercase. expPlus tells "E+" from "E-".
struct Token {
  Kind kind;
  QString text;
  bool expPlus = false;
};

// Scans the section once, left to right. A character without a meaning of its own, such as ";" or
// an "E" with no sign after it, becomes a literal.
QList<Token> tokenize(const QString& s) {
  QList<Token> out;
  bool sawPoint = false;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == QLatin1Char('"')) {
      const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
      // An unclosed quote takes the rest of the section as literal text, and i = stop then ends
      // the loop.
      const qsizetype stop = end < 0 ? s.size() : end;
      out << Token{Kind::Literal, s.mid(i + 1, stop - i - 1)};
      i = stop;
    } else if (c == QLatin1Char('\\')) {
      // A backslash at the very end has nothing to escape and yields no token.
      if (i + 1 < s.size()) out << Token{Kind::Literal, QString(s[++i])};
    } else if (c == QLatin1Char('0')) {
      out << Token{Kind::Zero, {}};
    } else if (c == QLatin1Char('#')) {
      out << Token{Kind::Hash, {}};
    } else if (c == QLatin1Char('.') && !sawPoint) {
      // Later points fall through to the last branch as literals, so the list holds at most one
      // Point.
      sawPoint = true;
      out << Token{Kind::Point, {}};
    } else if (c == QLatin1Char(',')) {
      out << Token{Kind::Comma, {}};
    } else if (c == QLatin1Char('%')) {
      out << Token{Kind::Percent, QStringLiteral("%")};
    } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < s.size() &&
               (s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-'))) {
      out << Token{Kind::Exp, QString(c), s[i + 1] == QLatin1Char('+')};
      ++i;
    } else {
      out << Token{Kind::Literal, QString(c)};
    }
  }
  return out;
}

bool isDigit(const Token& t) { return t.kind == Kind::Zero || t.kind == Kind::Hash; }

// The value rounded to `decimals` places, as integer and fraction digits.
void fixedDigits(const DecimalDigits& value, int decimals, QString& intPart, QString& fracPart) {
  QString digits = value.digits;
  int exponent = value.exponent;  // value = digits × 10^exponent
  // Number of leading digits that survive the rounding. 12.345 is "12345" with exponent -3; at 2
  // decimals keep is 5 - 3 + 2 = 4, the dropped "5" rounds up, and "1235" splits into "12" and
  // "35".
  const qsizetype keep = digits.size() + exponent + decimals;
  // The first digit lies at least one place beyond the first dropped one, so the value cannot
  // round up to a unit of the last place.
  if (keep < 0) {
    digits = QStringLiteral("0");
    exponent = -decimals;
  } else if (keep < digits.size()) {
    // keep may be 0 here: 0.5 at no decimals is "5" with exponent -1, nothing is kept, and the
    // carry below turns the empty text into "1".
    const bool up = digits[keep] >= QLatin1Char('5');
    digits.truncate(keep);
    exponent = -decimals;
    if (up) {
      qsizetype i = digits.size() - 1;
      while (i >= 0 && digits[i] == QLatin1Char('9')) digits[i--] = QLatin1Char('0');
      // The carry ran off the left end: "999" became "000" and now "1000".
      if (i < 0) digits.prepend(QLatin1Char('1'));
      else digits[i] = QChar(digits[i].unicode() + 1);
    }
    if (digits.isEmpty()) digits = QStringLiteral("0");
  }
  // Now value = digits × 10^exponent with exponent >= -decimals.
  digits += QString(exponent + decimals, QLatin1Char('0'));
  exponent = -decimals;
  // Pads on the left so that at least one digit stands before the fraction; 0.05 at 2 decimals
  // goes from "5" to "005".
  if (digits.size() <= decimals) digits = QString(decimals - digits.size() + 1, QLatin1Char('0')) + digits;
  // The leading zeros are then stripped, so a value below 1 leaves intPart empty. fillInteger
  // relies on this to show nothing for "#" and a zero for "0".
  intPart = digits.left(digits.size() - decimals);
  fracPart = digits.right(decimals);
  while (intPart.startsWith(QLatin1Char('0'))) intPart.remove(0, 1);
}

QString group(const QString& digits) {
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    // A mark goes in where the digits still to come are a multiple of three: "1234567" gets one
    // before index 1 and one before index 4.
    if (i > 0 && (n - i) % 3 == 0) out += regional().thousands;
    out += digits[i];
  }
  return out;
}

// What analyse learns from a section: the tokens on each side of the point and after the exponent,
// plus the flags compose needs. intTokens ends up without commas, which survive as grouping and
// scaleThousands.
struct Layout {
  QList<Token> intTokens, fracTokens, expTokens;
  bool point = false, grouping = false;
  QString decimalMark = regional().decimal;
  Token exp{Kind::Literal, {}};
  bool hasExp = false;
  int scaleThousands = 0, percents = 0;
};

// A percentage picture without a point whose last comma stands before other
// than three digit places ("0,00%") was written with the comma as its
// decimal mark: the comma is its point, and the value shows it (0.16 is
// "16,00%"). A comma before three places still separates thousands.
int commaAsPoint(const QList<Token>& tokens) {
  const auto is = [](Kind k) { return [k](const Token& t) { return t.kind == k; }; };
  if (std::none_of(tokens.begin(), tokens.end(), is(Kind::Percent)) || std::any_of(tokens.begin(), tokens.end(), is(Kind::Point)))
    return -1;
  const auto last = std::find_if(tokens.rbegin(), tokens.rend(), is(Kind::Comma));
  if (last == tokens.rend()) return -1;
  // The reverse iterator turned into a forward index. In "0,00%" the comma is 3 steps from the
  // back of 5 tokens, so rend - last is 2 and the index 1.
  const qsizetype at = tokens.rend() - last - 1;
  const auto before = std::count_if(tokens.begin(), tokens.begin() + at, isDigit);
  const auto after = std::count_if(tokens.begin() + at + 1, tokens.end(), isDigit);
  // "0,00%" has one place before and two after, so its comma is the point. "#,##0%" has three
  // after and keeps grouping; "0,%" has none after and scales.
  return before > 0 && after > 0 && after != 3 ? int(at) : -1;
}

// Takes the tokens by value because the comma chosen by commaAsPoint is overwritten with a Point
// before the areas are split.
Layout analyse(QList<Token> tokens) {
  Layout l;
  if (const int c = commaAsPoint(tokens); c >= 0) {
    tokens[c] = Token{Kind::Point, {}};
    l.decimalMark = QStringLiteral(",");
  }
  int area = 0;  // 0 integer, 1 fraction, 2 exponent
  for (const Token& t : tokens) {
    if (t.kind == Kind::Point && area == 0) {
      l.point = true;
      area = 1;
      continue;
    }
    if (t.kind == Kind::Exp && !l.hasExp) {
      l.hasExp = true;
      l.exp = t;
      area = 2;
      continue;
    }
    // Each percent sign counts wherever it stands, and its token is kept as well so that it is
    // shown in place.
    if (t.kind == Kind::Percent) ++l.percents;
    (area == 0 ? l.intTokens : area == 1 ? l.fracTokens : l.expTokens) << t;
  }
  // Commas between digit places group; commas after the last digit place scale.
  qsizetype lastDigit = -1, firstDigit = -1;
  for (qsizetype i = 0; i < l.intTokens.size(); ++i) {
    if (isDigit(l.intTokens[i])) {
      if (firstDigit < 0) firstDigit = i;
      lastDigit = i;
    }
  }
  QList<Token> kept;
  for (qsizetype i = 0; i < l.intTokens.size(); ++i) {
    const Token& t = l.intTokens[i];
    if (t.kind != Kind::Comma) {
      kept << t;
    } else if (i > lastDigit && lastDigit >= 0) {
      // "#,##0,," scales by two thousands, since removed commas never reach kept and its last
      // entry stays a digit place. A comma right after a literal is dropped without scaling.
      if (kept.isEmpty() || kept.last().kind != Kind::Literal) ++l.scaleThousands;
    } else if (i > firstDigit && firstDigit >= 0) {
      l.grouping = true;
    }
  }
  l.intTokens = kept;
  // Commas in the fraction are shown as they are.
  for (Token& t : l.fracTokens)
    if (t.kind == Kind::Comma) t = Token{Kind::Literal, QString(regional().thousands)};
  return l;
}

// Gives empty text for kinds that show nothing themselves, so callers can pass any token that is
// not a digit place.
QString literalText(const Token& t) { return t.kind == Kind::Literal || t.kind == Kind::Percent ? t.text : QString(); }

QString fillInteger(const QList<Token>& tokens, const QString& digits, bool grouping) {
  qsizetype first = -1, last = -1, minDigits = 0;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    if (!isDigit(tokens[i])) continue;
    if (first < 0) first = i;
    last = i;
  }
  if (first < 0) {
    QString out;
    for (const Token& t : tokens) out += literalText(t);
    return out;
  }
  // Places from the first "0" to the last place must all show a digit, even where a later one is
  // "#": "#0#" gives 2.
  for (qsizetype i = first; i <= last; ++i) {
    if (tokens[i].kind == Kind::Zero) {
      for (qsizetype j = i; j <= last; ++j) minDigits += isDigit(tokens[j]) ? 1 : 0;
      break;
    }
  }
  // Grouping needs the padding done first, because the added zeros are grouped too: 12 in "0,000"
  // becomes "0012" and then "0,012".
  if (grouping) {
    QString d = digits.rightJustified(minDigits, QLatin1Char('0'));
    QString out;
    for (qsizetype i = 0; i < first; ++i) out += literalText(tokens[i]);
    out += group(d);
    for (qsizetype i = last + 1; i < tokens.size(); ++i) out += literalText(tokens[i]);
    return out;
  }
  // Places filled from the right; the leftmost place takes every digit left over.
  QString out;
  // 12345 in "00-00" fills "5" and "4", then the dash, then "3", and the leftmost place takes
  // "12": "123-45".
  qsizetype next = digits.size() - 1;
  for (qsizetype i = tokens.size() - 1; i >= 0; --i) {
    const Token& t = tokens[i];
    if (!isDigit(t)) {
      out.prepend(literalText(t));
      continue;
    }
    if (i == first) {
      if (next >= 0) out.prepend(digits.left(next + 1));
      else if (t.kind == Kind::Zero) out.prepend(QLatin1Char('0'));
      // Marks the digits as used up; tokens further left are literals.
      next = -1;
    } else if (next >= 0) {
      out.prepend(digits[next--]);
    } else if (t.kind == Kind::Zero) {
      out.prepend(QLatin1Char('0'));
    }
  }
  return out;
}

// digits must not be longer than the number of digit places, or kinds would be read out of range.
// compose meets this by rounding to exactly that count.
QString fillFraction(const QList<Token>& tokens, QString digits) {
  // Trailing zeros go where the places are "#".
  qsizetype places = 0;
  QList<Kind> kinds;
  for (const Token& t : tokens)
    if (isDigit(t)) kinds << t.kind;
  // 1.5 in "0.0##" arrives as "500" and loses two zeros to the "#" places. Trimming stops at a "0"
  // place or at a digit other than zero.
  places = kinds.size();
  while (!digits.isEmpty() && digits.endsWith(QLatin1Char('0')) && kinds[digits.size() - 1] == Kind::Hash)
    digits.chop(1);
  QString out;
  qsizetype next = 0;
  for (const Token& t : tokens) {
    if (!isDigit(t)) out += literalText(t);
    else if (next < digits.size()) out += digits[next++];
  }
  Q_UNUSED(places);
  return out;
}

qsizetype countDigits(const QList<Token>& tokens) {
  return std::count_if(tokens.begin(), tokens.end(), isDigit);
}

// The exponent fills its places like an integer, so 5 under "E+00" gives "E+05". "E-" shows a sign
// for negative exponents alone.
QString exponentText(const Layout& l, int exponent) {
  QString sign = exponent < 0 ? QStringLiteral("-") : (l.exp.expPlus ? QStringLiteral("+") : QString());
  const QString digits = QString::number(std::abs(exponent));
  return l.exp.text + sign + fillInteger(l.expTokens, digits, false);
}

}  // namespace

DecimalDigits DecimalDigits::of(double value) {
  // One digit before the point and 14 after make 15. 12.5 gives "125000000000000" with exponent 1
  // - 14 = -13. The value must not be negative, as the sign would end up among the digits.
  const QString sci = QString::number(value, 'e', 14);  // d.dddddddddddddde±XX
  const qsizetype ePos = sci.indexOf(QLatin1Char('e'));
  return {sci.left(ePos).remove(QLatin1Char('.')), sci.mid(ePos + 1).toInt() - 14};
}

namespace {

// Joins the parts in picture order. The decimal mark depends on the picture and not on the digits,
// so 2 under "0.#" is "2" followed by the mark.
QString compose(const Layout& l, const DecimalDigits& value, int decimals, int exponent) {
  QString intDigits, fracDigits;
  fixedDigits(value, decimals, intDigits, fracDigits);
  QString out = fillInteger(l.intTokens, intDigits, l.grouping);
  if (l.point) out += l.decimalMark;
  out += fillFraction(l.fracTokens, fracDigits);
  if (l.hasExp) out += exponentText(l, exponent);
  return out;
}

}  // namespace

QString applyNumberSection(double value, const QString& section) {
  const Layout l = analyse(tokenize(section));
  value *= std::pow(100.0, l.percents) / std::pow(1000.0, l.scaleThousands);
  const int decimals = int(countDigits(l.fracTokens));
  int exponent = 0;
  // Zero has no logarithm, so it skips the scaling and keeps exponent 0.
  if (l.hasExp && value != 0) {
    const int intPlaces = std::max<int>(1, int(countDigits(l.intTokens)));
    // Leaves as many integer digits as there are integer places, at least one: 12345 under
    // "0.00E+00" gets exponent 4 and value 1.2345.
    exponent = int(std::floor(std::log10(value))) - (intPlaces - 1);
    value /= std::pow(10.0, exponent);
    QString probe, unused;
    // A trial rounding, because a carry can add an integer digit that the exponent has to absorb
    // before the final text is built.
    fixedDigits(DecimalDigits::of(value), decimals, probe, unused);
    if (probe.size() > intPlaces) {  // 9.999 rounded up to 10.00
      ++exponent;
      value /= 10;
    }
  }
  return compose(l, DecimalDigits::of(value), decimals, exponent);
}

// The same with every digit the value has: percentages, thousands scaling
// and exponents move its point, nothing goes through a double.
QString applyNumberSection(DecimalDigits value, const QString& section) {
  const Layout l = analyse(tokenize(section));
  // Each percent sign moves the point two places right and each scaling comma three places left;
  // the digits stay untouched.
  value.exponent += 2 * l.percents - 3 * l.scaleThousands;
  const int decimals = int(countDigits(l.fracTokens));
  int exponent = 0;
  while (value.digits.size() > 1 && value.digits.startsWith(QLatin1Char('0'))) value.digits.remove(0, 1);
  // Leading zeros are gone by now, so zero is exactly "0" and the digit count below gives the true
  // magnitude.
  if (l.hasExp && value.digits != QLatin1String("0")) {
    const int intPlaces = std::max<int>(1, int(countDigits(l.intTokens)));
    // "12345" with exponent 0 and one integer place gives 5 - 1 + 0 - 0 = 4, and value.exponent
    // becomes -4: 1.2345.
    exponent = int(value.digits.size()) - 1 + value.exponent - (intPlaces - 1);
    value.exponent -= exponent;
    QString probe, unused;
    fixedDigits(value, decimals, probe, unused);
    if (probe.size() > intPlaces) {  // 9.999 rounded up to 10.00
      ++exponent;
      --value.exponent;
    }
  }
  return compose(l, value, decimals, exponent);
}

// "currency" yields two sections joined by ";". They must be split before applyNumberSection,
// which would take the ";" as a literal.
QString namedNumberPicture(const QString& name) {
  static const NamedPicture table[] = {
      {"currency", "$ #,##0.00;-$ #,##0.00"},
      {"fixed", "0.00"},
      {"standard", "#,##0.00"},
      {"percent", "0.00%"},
      {"scientific", "0.00E+00"},
  };
  return lookupNamed(table, name);
}

}  // namespace zbt::vb::detail
