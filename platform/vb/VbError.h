#pragma once
// A run-time error with the number the original language gave it, so that
// callers that compare numbers (13 type mismatch, 6 overflow...) keep working.
#include <QString>
#include <stdexcept>

namespace zbt::vb {

inline constexpr int kInvalidCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;

class VbError : public std::runtime_error {
 public:
  VbError(int number, const QString& description)
      : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
  int number() const { return number_; }
  const QString& description() const { return description_; }

 private:
  int number_;
  QString description_;
};

[[noreturn]] inline void raiseTypeMismatch() { throw VbError(kTypeMismatch, QStringLiteral("No coinciden los tipos")); }
[[noreturn]] inline void raiseOverflow() { throw VbError(kOverflow, QStringLiteral("Desbordamiento")); }
[[noreturn]] inline void raiseDivisionByZero() { throw VbError(kDivisionByZero, QStringLiteral("División por cero")); }

}  // namespace zbt::vb
