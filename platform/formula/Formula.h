#pragma once
// The expressions of grid column formulas, in the language the definitions
// were written for (VBScript): numbers with "." decimals, strings in double
// quotes, + - * / \ Mod ^ &, = <> < > <= >=, Not And Or Xor Eqv Imp, unary
// minus, parentheses, True (-1) and False, unknown names as Empty (0), and the
// functions Abs, Int, Fix, Round, Sgn, Sqr, CDbl, CCur, CInt and CLng.
// Evaluated here, never by the database server.
#include <QString>

#include "platform/formula/Value.h"
#include "platform/vb/Currency.h"

namespace zbt::formula {

struct Result {
  bool ok = false;
  Value value;
  int errorNumber = 0;  // 13 type mismatch, 6 overflow, 11 division by zero, 5 invalid call, 1002 syntax
  QString error;
};

inline constexpr int kSyntaxError = 1002;

Result evaluate(const QString& expression);

// A formula's value as a currency amount (four decimals): the text trimmed,
// one leading "=" dropped, evaluated and converted. Any failure gives 0.
vb::Currency evalFormula(const QString& formula);

}  // namespace zbt::formula
