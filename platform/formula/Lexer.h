#pragma once
// The tokens of a formula.
#include <QList>
#include <QString>

namespace zbt::formula {

struct Token {
  enum class Kind { Number, String, Name, Op, LParen, RParen, Comma, End };
  Kind kind;
  QString text;  // operators in upper case ("MOD", "<="); names as written
  double number = 0;
};

// Throws vb::VbError(1002) on a character or literal the language does not have.
QList<Token> tokenize(const QString& expression);

}  // namespace zbt::formula
