#pragma once
// An exact decimal number as the server keeps DECIMAL and NUMERIC values:
// up to 65 digits, with its scale (the number of digits after the point).
// Amounts that fit the currency type travel as Currency; wider ones, or
// ones with more than four decimals, travel as Decimal, so no digit is lost
// on the way from the server to the screen and back.
//
// A QVariant holding a Decimal (or a Currency) answers toDouble(),
// toString(), toLongLong() and toInt() through Qt's converters, so callers
// that want a double still get one; two of them compare by value.
#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

#include "platform/vb/Currency.h"

namespace zbt::vb {

class Decimal {
 public:
  Decimal() = default;
  // A plain decimal text ("-123.4500", "+.5", "7"); an exponent is read too.
  // No value when the text is not a number.
  static std::optional<Decimal> parse(QByteArrayView text);
  static std::optional<Decimal> parse(const QString& text) { return parse(QByteArrayView(text.toLatin1())); }
  static Decimal fromCurrency(Currency c);
  // The shortest decimal that reads back as the same double.
  static Decimal fromDouble(double d);

  bool negative() const { return negative_; }
  int scale() const { return scale_; }
  // Every digit of the number, without sign or point ("12345" for 123.45).
  const QByteArray& digits() const { return digits_; }

  // The number with exactly its scale: "-123.4500", "0.001", "12".
  QString toString() const;
  QByteArray toLatin1() const;
  double toDouble() const;
  // The same value as Currency when it has at most four decimals that are
  // not zero and fits; none otherwise (nothing is rounded).
  std::optional<Currency> toCurrency() const;
  bool isZero() const { return digits_.count('0') == digits_.size(); }
  // The same value written with at least `scale` decimals (zeros added).
  Decimal withScale(int scale) const;
  // The value with at most `scale` decimals (0 or more): the digits beyond
  // dropped, rounding halves to even (as Currency does) or down, towards
  // minus infinity.
  enum class Rounding { HalfEven, Floor };
  Decimal rounded(int scale, Rounding how = Rounding::HalfEven) const;

  Decimal operator-() const;
  Decimal operator+(const Decimal& other) const;
  Decimal operator-(const Decimal& other) const { return *this + (-other); }
  Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
  // Exact: every digit of the product is kept.
  Decimal operator*(const Decimal& other) const;

  // By value: 1.50 == 1.5.
  std::strong_ordering operator<=>(const Decimal& other) const;
  bool operator==(const Decimal& other) const { return (*this <=> other) == 0; }

 private:
  void normalize();
  bool negative_ = false;
  QByteArray digits_ = "0";
  int scale_ = 0;
};

// The exact value of a number held in a QVariant (Decimal, Currency,
// integers, numeric text, doubles by their shortest text); none when it is
// not a number.
std::optional<Decimal> exactDecimal(const QVariant& value);

// Registers the QVariant converters of Currency and Decimal (done once at
// start-up by either type's code; callable again without effect).
bool registerExactNumberConverters();

// True for a QVariant holding a whole number of any width (not a flag).
bool isWholeNumber(const QVariant& value);

// True for a QVariant holding Currency or Decimal.
bool isExactNumber(const QVariant& value);

}  // namespace zbt::vb

Q_DECLARE_METATYPE(zbt::vb::Decimal)
