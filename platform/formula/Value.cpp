/*
 * Converts a Value to what an operator needs, raising a VB error where no conversion exists.
 */
#include "platform/formula/Value.h"

#include <cmath>

#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace zbt::formula {

double Value::toNumber() const {
  switch (kind) {
    case Kind::Empty: return 0;
    case Kind::Bool:
    case Kind::Number: return number;
    case Kind::String: {
      const auto d = vb::parseNumber(text);
      if (!d) vb::raiseTypeMismatch();
      const double v = d->toDouble();
      // Text can parse and still exceed a double, hence the test.
      if (!std::isfinite(v)) vb::raiseOverflow();
      return v;
    }
  }
  return 0;
}

qint32 Value::toLong() const {
  // Rounding precedes the range test: 2.5 gives 2, and 2147483647.5 becomes 2147483648 and
  // overflows. The test must precede the cast, which is undefined out of range.
  const double v = vb::roundHalfEven(toNumber());
  if (v < -2147483648.0 || v > 2147483647.0) vb::raiseOverflow();
  return static_cast<qint32>(v);
}

QString Value::toText() const {
  switch (kind) {
    case Kind::Empty: return {};
    case Kind::Bool: return number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Number: return vb::CStr(number);
    case Kind::String: return text;
  }
  return {};
}

Value checkedNumber(double d) {
  if (!std::isfinite(d)) vb::raiseOverflow();
  return Value::num(d);
}

}  // namespace zbt::formula
