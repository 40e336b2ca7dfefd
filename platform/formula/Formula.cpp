/*
 * Computes a formula while reading it: the Parser's methods call each other from the loosest
 * operator down to single values and work out the result on the way back, with no tree in between.
 * The free functions before it apply operators and named functions to Value operands. Both sides
 * of And and Or are computed, so an error on the right surfaces even after a False on the left.
 * Failures travel as vb::VbError up to evaluate, which stores them in its Result, and evalFormula
 * converts that Result to an amount.
 */
#include "platform/formula/Formula.h"

#include <cmath>
#include <functional>

#include "platform/formula/Lexer.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace zbt::formula {

namespace {

using Kind = Token::Kind;

[[noreturn]] void syntax(const QString& what) {
  throw vb::VbError(kSyntaxError, QStringLiteral("Error de sintaxis: ") + what);
}
[[noreturn]] void invalidCall() { throw vb::VbError(vb::kInvalidCall, QStringLiteral("Llamada no válida")); }

bool bothFlags(const Value& a, const Value& b) { return a.kind == Value::Kind::Bool && b.kind == Value::Kind::Bool; }

// Logical operators work bit by bit on 32-bit integers; on two flags the result is a flag.
Value logical(const Value& a, const Value& b, const std::function<qint32(qint32, qint32)>& op) {
  // Fractions are rounded before the bits are combined: 2.5 And 3 works on 2 and 3 and gives 2.
  const qint32 r = op(a.toLong(), b.toLong());
  // True And False is -1 & 0, which returns the flag False; True And 6 mixes kinds and returns the
  // number 6.
  return bothFlags(a, b) ? Value::flag(r != 0) : Value::num(r);
}

// -1, 0 or 1; a number is less than a string, Empty is 0 or "".
int compare(const Value& a, const Value& b) {
  const bool sa = a.isString(), sb = b.isString();
  if (sa && sb) return QString::compare(a.text, b.text, Qt::CaseSensitive) < 0 ? -1 : (a.text == b.text ? 0 : 1);
  if (sa && b.kind == Value::Kind::Empty) return a.text.isEmpty() ? 0 : 1;
  if (sb && a.kind == Value::Kind::Empty) return b.text.isEmpty() ? 0 : -1;
  // The string is not read as a number here, so "1" > 9 holds.
  if (sa) return 1;
  if (sb) return -1;
  // Flags take part as -1 and 0, so True = -1 holds and True is less than False.
  const double x = a.toNumber(), y = b.toNumber();
  return x < y ? -1 : (x > y ? 1 : 0);
}

Value power(const Value& a, const Value& b) {
  const double x = a.toNumber(), y = b.toNumber();
  // Without this test pow would return NaN, and checkedNumber would report an overflow instead of
  // an invalid call.
  if (x < 0 && y != std::floor(y)) invalidCall();
  if (x == 0 && y < 0) vb::raiseDivisionByZero();
  return checkedNumber(std::pow(x, y));
}

// Two strings are joined, "1" + "2" giving "12", while a string beside a number is converted, "1"
// + 2 giving 3. Beside Empty a string comes back as it stands, so text that is not a number raises
// no type mismatch there.
Value add(const Value& a, const Value& b) {
  if (a.isString() && b.isString()) return Value::str(a.text + b.text);
  if (a.kind == Value::Kind::Empty && b.isString()) return b;
  if (b.kind == Value::Kind::Empty && a.isString()) return a;
  return checkedNumber(a.toNumber() + b.toNumber());
}

Value divide(const Value& a, const Value& b) {
  const double x = a.toNumber(), y = b.toNumber();
  // 0 / 0 is reported as an overflow, any other number over zero as a division by zero.
  if (y == 0) {
    if (x == 0) vb::raiseOverflow();
    vb::raiseDivisionByZero();
  }
  return checkedNumber(x / y);
}

Value intDivide(const Value& a, const Value& b, bool modulo) {
  const qint64 x = a.toLong(), y = b.toLong();
  if (y == 0) vb::raiseDivisionByZero();
  const qint64 q = x / y;
  if (!modulo && (q > 2147483647LL || q < -2147483648LL)) vb::raiseOverflow();
  // The quotient is cut toward zero, so the remainder takes the sign of the left operand: -7 Mod 3
  // has q = -2 and gives -1.
  return Value::num(double(modulo ? x - q * y : q));
}

Value callFunction(const QString& name, const QList<Value>& args) {
  const QString n = name.toUpper();
  // Has to run before x, which reads args[0] unchecked. The comma operator in the returns below
  // guarantees that order.
  auto need = [&](qsizetype lo, qsizetype hi) {
    if (args.size() < lo || args.size() > hi) throw vb::VbError(450, QStringLiteral("Número de argumentos incorrecto"));
  };
  auto x = [&] { return args[0].toNumber(); };
  if (n == QLatin1String("ABS")) return need(1, 1), Value::num(std::fabs(x()));
  // Int goes down and Fix goes toward zero: Int(-2.5) is -3, Fix(-2.5) is -2.
  if (n == QLatin1String("INT")) return need(1, 1), Value::num(std::floor(x()));
  if (n == QLatin1String("FIX")) return need(1, 1), Value::num(std::trunc(x()));
  if (n == QLatin1String("SGN")) return need(1, 1), Value::num(x() > 0 ? 1 : (x() < 0 ? -1 : 0));
  if (n == QLatin1String("SQR")) {
    need(1, 1);
    if (x() < 0) invalidCall();
    return Value::num(std::sqrt(x()));
  }
  if (n == QLatin1String("ROUND")) {
    need(1, 2);
    const qint32 places = args.size() > 1 ? args[1].toLong() : 0;
    if (places < 0) invalidCall();
    return checkedNumber(vb::Round(x(), places));
  }
  if (n == QLatin1String("CDBL")) return need(1, 1), Value::num(x());
  if (n == QLatin1String("CCUR")) return need(1, 1), Value::num(vb::Currency::fromDouble(x()).toDouble());
  if (n == QLatin1String("CINT")) return need(1, 1), Value::num(vb::CInt(x()));
  if (n == QLatin1String("CLNG")) return need(1, 1), Value::num(vb::CLng(x()));
  // An unknown name with parentheses is an error, whereas one without them is Empty (see
  // Parser::name).
  throw vb::VbError(13, QStringLiteral("Función desconocida: ") + name);
}

// Recursive descent over the token list. Each binary level reads its operands through the next
// tighter level and folds from left to right. The list must end with an End token: no method steps
// past it, which keeps peek within bounds.
class Parser {
 public:
  explicit Parser(QList<Token> tokens) : t_(std::move(tokens)) {}

  Value parseAll() {
    Value v = expression();
    if (peek().kind != Kind::End) syntax(peek().text);
    return v;
  }

 private:
  // Keeps deep nesting from exhausting the stack. The whole formula counts as one level, so 199
  // nested parentheses pass and the 200th is a syntax error.
  static constexpr int kMaxDepth = 200;

  const Token& peek() const { return t_[pos_]; }
  // The kind is tested as well because a string literal "+" carries the same text as the operator.
  bool isOp(const char* op) const { return peek().kind == Kind::Op && peek().text == QLatin1String(op); }
  bool takeOp(const char* op) {
    if (!isOp(op)) return false;
    ++pos_;
    return true;
  }

  // Counts a level for as long as the guard lives, so each return path gives the level back.
  struct Depth {
    explicit Depth(int& d) : d_(d) {
      if (++d_ > kMaxDepth) syntax(QStringLiteral("expresión demasiado anidada"));
    }
    ~Depth() { --d_; }
    int& d_;
  };

  // Lowest to highest: Imp, Eqv, Xor, Or, And, Not, comparisons, &, + -, Mod, \, * /, unary -, ^.
  Value expression() {
    Depth guard(depth_);
    return imp();
  }
  Value imp() {
    // Imp is false only where the left bit is set and the right one is not: True Imp False is
    // ~(-1) | 0 = 0, the flag False.
    Value v = eqv();
    while (takeOp("IMP")) v = logical(v, eqv(), [](qint32 a, qint32 b) { return ~a | b; });
    return v;
  }
  Value eqv() {
    Value v = xorOp();
    while (takeOp("EQV")) v = logical(v, xorOp(), [](qint32 a, qint32 b) { return ~(a ^ b); });
    return v;
  }
  Value xorOp() {
    Value v = orOp();
    while (takeOp("XOR")) v = logical(v, orOp(), [](qint32 a, qint32 b) { return a ^ b; });
    return v;
  }
  Value orOp() {
    Value v = andOp();
    while (takeOp("OR")) v = logical(v, andOp(), [](qint32 a, qint32 b) { return a | b; });
    return v;
  }
  Value andOp() {
    Value v = notOp();
    while (takeOp("AND")) v = logical(v, notOp(), [](qint32 a, qint32 b) { return a & b; });
    return v;
  }
  // Calls itself, so Not Not x is accepted. It sits above the comparisons: Not 1 = 2 negates 1 = 2
  // and gives True. A number has its bits inverted, Not 5 being -6.
  Value notOp() {
    if (takeOp("NOT")) {
      Depth guard(depth_);
      const Value v = notOp();
      return v.kind == Value::Kind::Bool ? Value::flag(v.number == 0) : Value::num(~v.toLong());
    }
    return comparison();
  }
  // Chained comparisons go left to right on flags: 3 > 2 > 1 becomes True > 1, that is -1 > 1,
  // which is False.
  Value comparison() {
    Value v = concat();
    for (;;) {
      static const char* ops[] = {"=", "<>", "<=", ">=", "<", ">"};
      const char* found = nullptr;
      for (const char* op : ops)
        if (isOp(op)) found = op;
      if (!found) return v;
      ++pos_;
      const int c = compare(v, concat());
      const QString op = QString::fromLatin1(found);
      const bool r = op == QLatin1String("=")    ? c == 0
                     : op == QLatin1String("<>") ? c != 0
                     : op == QLatin1String("<=") ? c <= 0
                     : op == QLatin1String(">=") ? c >= 0
                     : op == QLatin1String("<")  ? c < 0
                                                 : c > 0;
      v = Value::flag(r);
    }
  }
  // Sums bind tighter, so "a" & 1 + 2 gives "a3".
  Value concat() {
    Value v = additive();
    while (takeOp("&")) v = Value::str(v.toText() + additive().toText());
    return v;
  }
  Value additive() {
    Value v = modulo();
    for (;;) {
      if (takeOp("+")) v = add(v, modulo());
      else if (takeOp("-")) v = checkedNumber(v.toNumber() - modulo().toNumber());
      else return v;
    }
  }
  // Mod binds looser than the products: 10 Mod 3 * 2 is 10 Mod 6, which is 4.
  Value modulo() {
    Value v = intDiv();
    while (takeOp("MOD")) v = intDivide(v, intDiv(), true);
    return v;
  }
  Value intDiv() {
    Value v = multiplicative();
    while (takeOp("\\")) v = intDivide(v, multiplicative(), false);
    return v;
  }
  Value multiplicative() {
    Value v = unary();
    for (;;) {
      if (takeOp("*")) v = checkedNumber(v.toNumber() * unary().toNumber());
      else if (takeOp("/")) v = divide(v, unary());
      else return v;
    }
  }
  Value unary() {
    if (takeOp("-")) {
      Depth guard(depth_);
      return checkedNumber(-unary().toNumber());
    }
    if (takeOp("+")) {
      Depth guard(depth_);
      // The operand is returned unconverted, so a plus sign leaves a string a string.
      return unary();
    }
    return exponent();
  }
  // "^" binds tighter than the sign before it (-2^2 is -4) and takes a signed exponent (2^-1).
  Value exponent() {
    // Powers group from the left: 2^3^2 is 8^2 = 64.
    Value v = primary();
    while (takeOp("^")) v = power(v, signedPrimary());
    return v;
  }
  // A sign here covers only the next primary, not a following power: 2^-1^2 is 0.5^2 = 0.25.
  Value signedPrimary() {
    if (takeOp("-")) {
      Depth guard(depth_);
      return checkedNumber(-signedPrimary().toNumber());
    }
    if (takeOp("+")) return signedPrimary();
    return primary();
  }
  Value primary() {
    const Token tok = peek();
    switch (tok.kind) {
      case Kind::Number: ++pos_; return Value::num(tok.number);
      case Kind::String: ++pos_; return Value::str(tok.text);
      case Kind::LParen: {
        ++pos_;
        Value v = expression();
        if (peek().kind != Kind::RParen) syntax(QStringLiteral("falta )"));
        ++pos_;
        return v;
      }
      case Kind::Name: return name();
      // The End token has no text, hence the wording for it. An empty formula also arrives here
      // and fails with the syntax error.
      default: syntax(tok.text.isEmpty() ? QStringLiteral("fin de la expresión") : tok.text);
    }
  }
  // A name followed by "(" is taken as a call before True, False and Null are looked at. An empty
  // argument list is read, then left to the count check in callFunction.
  Value name() {
    const QString n = peek().text;
    ++pos_;
    if (peek().kind == Kind::LParen) {
      ++pos_;
      QList<Value> args;
      if (peek().kind != Kind::RParen) {
        args << expression();
        while (peek().kind == Kind::Comma) {
          ++pos_;
          args << expression();
        }
      }
      if (peek().kind != Kind::RParen) syntax(QStringLiteral("falta )"));
      ++pos_;
      return callFunction(n, args);
    }
    const QString upper = n.toUpper();
    if (upper == QLatin1String("TRUE")) return Value::flag(true);
    if (upper == QLatin1String("FALSE")) return Value::flag(false);
    if (upper == QLatin1String("NULL")) throw vb::VbError(94, QStringLiteral("Uso no válido de Null"));
    return Value::empty();  // any other name is an undeclared variable: Empty
  }

  QList<Token> t_;
  qsizetype pos_ = 0;
  int depth_ = 0;
};

}  // namespace

// Tokenizing happens inside the try too, so lexical errors end up in the Result. On failure the
// value stays Empty.
Result evaluate(const QString& expression) {
  Result r;
  try {
    r.value = Parser(tokenize(expression)).parseAll();
    r.ok = true;
  } catch (const vb::VbError& e) {
    r.errorNumber = e.number();
    r.error = e.description();
  }
  return r;
}

vb::Currency evalFormula(const QString& formula) {
  QString text = formula.trimmed();
  // Needed because evaluate itself does not accept a leading "=": the parser would find an
  // operator where a value must start.
  if (text.startsWith(QLatin1Char('='))) text.remove(0, 1);
  const Result r = evaluate(text);
  if (!r.ok) return {};
  try {
    if (r.value.isString() && !vb::parseNumber(r.value.text)) return {};
    // This conversion runs outside evaluate, so its errors need the handler below.
    return vb::Currency::fromDouble(r.value.toNumber());
  } catch (const vb::VbError&) {
    return {};
  }
}

}  // namespace zbt::formula
