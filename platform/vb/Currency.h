#pragma once
// The fixed-point currency type: a 64-bit integer of ten-thousandths, so
// amounts add up without binary fractions. Conversions round halves to even;
// results out of range raise error 6.
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace zbt::vb {

class Currency {
 public:
  static constexpr int64_t kScale = 10000;

  constexpr Currency() = default;
  static constexpr Currency fromRaw(int64_t tenThousandths) {
    Currency c;
    c.raw_ = tenThousandths;
    return c;
  }
  static Currency fromDouble(double value);
  // A numeric text read exactly (no binary rounding on the way); error 13 when not a number.
  static Currency fromString(const QString& text);
  // CCur of any value: numbers, numeric texts, flags (-1/0), Empty (0).
  static Currency fromVariant(const QVariant& value);

  int64_t raw() const { return raw_; }
  double toDouble() const { return double(raw_) / kScale; }
  // Up to four decimals, trailing zeros dropped: "9876.5", "-0.0001", "12".
  QString toString() const;

  Currency operator-() const;
  Currency operator+(Currency other) const;
  Currency operator-(Currency other) const;
  Currency operator*(Currency other) const;
  Currency operator/(Currency other) const;  // error 11 when dividing by zero
  auto operator<=>(const Currency&) const = default;

 private:
  int64_t raw_ = 0;
};

Currency CCur(const QVariant& value);

}  // namespace zbt::vb

Q_DECLARE_METATYPE(zbt::vb::Currency)
