#pragma once
// A value of a formula: Empty, a flag (True is -1), a number or a string,
// with the conversions the operators apply.
#include <QString>

namespace zbt::formula {

struct Value {
  enum class Kind { Empty, Bool, Number, String };
  Kind kind = Kind::Empty;
  double number = 0;  // also the flag: -1 or 0
  QString text;

  static Value empty() { return {}; }
  static Value flag(bool b) { return {Kind::Bool, b ? -1.0 : 0.0, {}}; }
  static Value num(double d) { return {Kind::Number, d, {}}; }
  static Value str(const QString& s) { return {Kind::String, 0, s}; }

  bool isString() const { return kind == Kind::String; }
  // The value as a number; a string that is not a number is a type mismatch (VbError 13).
  double toNumber() const;
  // Rounded to a 32-bit integer, halves to even; out of range is an overflow.
  qint32 toLong() const;
  QString toText() const;
};

// An arithmetic result, checked: infinities and NaN are overflows.
Value checkedNumber(double d);

}  // namespace zbt::formula
