/*
 * Cuts a formula into tokens in one pass from left to right, each branch consuming its characters
 * or throwing. Literals are converted to their values here, and word operators are told apart from
 * names. Whether a minus is a sign or a subtraction, and what True or Null mean, is left to the
 * parser. The order of the branches matters where two of them could start with the same character.
 */
#include "platform/formula/Lexer.h"

#include "platform/formula/Formula.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace zbt::formula {

namespace {

[[noreturn]] void syntax(const QString& what) { throw vb::VbError(kSyntaxError, QStringLiteral("Error de sintaxis: ") + what); }

bool isNameStart(QChar c) { return c.isLetter(); }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Moves i past the literal and returns its value; 1.5e3 gives 1500. The caller has already made
// sure a digit, or a point followed by a digit, stands at i.
double readNumber(const QString& s, qsizetype& i) {
  const qsizetype start = i;
  while (i < s.size() && s[i].isDigit()) ++i;
  if (i < s.size() && s[i] == QLatin1Char('.')) {
    ++i;
    while (i < s.size() && s[i].isDigit()) ++i;
  }
  if (i < s.size() && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e'))) {
    ++i;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
    // An exponent letter must be followed by digits, so 2e and 2E+ are syntax errors rather than a
    // number and a name.
    if (i >= s.size() || !s[i].isDigit()) syntax(s.mid(start, i - start));
    while (i < s.size() && s[i].isDigit()) ++i;
  }
  const QString text = s.mid(start, i - start);
  if (text == QLatin1String(".")) syntax(text);
  // The decimal point is named explicitly, while Value::toNumber leaves the separators to
  // parseNumber's defaults.
  const auto d = vb::parseNumber(text, QLatin1Char('.'), QChar());
  if (!d) syntax(text);
  return d->toDouble();
}

// Expects i on the opening quote and leaves it after the closing one. A doubled quote inside
// stands for one quote: "a""b" yields a"b.
QString readString(const QString& s, qsizetype& i) {
  QString out;
  ++i;
  for (;;) {
    if (i >= s.size()) syntax(QStringLiteral("cadena sin cerrar"));
    if (s[i] == QLatin1Char('"')) {
      if (i + 1 < s.size() && s[i + 1] == QLatin1Char('"')) {
        out += QLatin1Char('"');
        i += 2;
        continue;
      }
      ++i;
      return out;
    }
    out += s[i++];
  }
}

}  // namespace

QList<Token> tokenize(const QString& s) {
  QList<Token> out;
  static const QStringList wordOps = {"MOD", "NOT", "AND", "OR", "XOR", "EQV", "IMP"};
  for (qsizetype i = 0; i < s.size();) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
    } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < s.size() && s[i + 1].isDigit())) {
      const double v = readNumber(s, i);
      out << Token{Token::Kind::Number, {}, v};
    } else if (c == QLatin1Char('"')) {
      out << Token{Token::Kind::String, readString(s, i)};
    } else if (c == QLatin1Char('&') && i + 1 < s.size() && (s[i + 1] == QLatin1Char('H') || s[i + 1] == QLatin1Char('h'))) {
      // Tested before the operators, so "&" directly followed by H starts a literal; joining a
      // name that begins with H needs a space after the "&". The whole run of letters and digits
      // goes to parseNumber, which keeps a bad digit from splitting off as a name.
      qsizetype j = i + 2;
      while (j < s.size() && s[j].isLetterOrNumber()) ++j;
      const auto d = vb::parseNumber(s.mid(i, j - i));
      if (!d) syntax(s.mid(i, j - i));
      out << Token{Token::Kind::Number, {}, d->toDouble()};
      i = j;
    } else if (isNameStart(c)) {
      qsizetype j = i;
      while (j < s.size() && isNamePart(s[j])) ++j;
      const QString name = s.mid(i, j - i);
      const QString upper = name.toUpper();
      // The whole word is compared, so Modelo stays a name although it starts with Mod.
      out << (wordOps.contains(upper) ? Token{Token::Kind::Op, upper} : Token{Token::Kind::Name, name});
      i = j;
    } else if (c == QLatin1Char('(')) {
      out << Token{Token::Kind::LParen, QStringLiteral("(")};
      ++i;
    } else if (c == QLatin1Char(')')) {
      out << Token{Token::Kind::RParen, QStringLiteral(")")};
      ++i;
    } else if (c == QLatin1Char(',')) {
      out << Token{Token::Kind::Comma, QStringLiteral(",")};
      ++i;
    } else {
      static const QStringList two = {"<=", ">=", "<>"};
      // Pairs are tried first, or "<=" would come out as "<" and "=". On the last character mid
      // returns a single character, which matches no pair.
      const QString pair = s.mid(i, 2);
      if (two.contains(pair)) {
        out << Token{Token::Kind::Op, pair};
        i += 2;
      } else if (QStringLiteral("+-*/\\^&=<>").contains(c)) {
        out << Token{Token::Kind::Op, QString(c)};
        ++i;
      } else {
        syntax(QString(c));
      }
    }
  }
  // The parser relies on this token to stop, even for an empty text.
  out << Token{Token::Kind::End, {}};
  return out;
}

}  // namespace zbt::formula
