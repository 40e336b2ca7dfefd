// Exact amounts: every digit kept, compared and added by value, and usable by
// callers that only know QVariant's toDouble()/toString().
#include "platform/vb/Decimal.h"

#include <gtest/gtest.h>

#include "platform/vb/Format.h"

using zbt::vb::Currency;
using zbt::vb::Decimal;

namespace {

// Reports unreadable text as a failure and goes on with a default Decimal, so the calling test
// still runs to its end. It suits only text that should parse; malformed text is passed to
// Decimal::parse directly.
Decimal D(const char* t) {
  const auto d = Decimal::parse(QByteArrayView(t));
  EXPECT_TRUE(d.has_value()) << t;
  return d.value_or(Decimal());
}

}  // namespace

TEST(Decimal, TextReadsAndPrintsEveryDigit) {
  const struct {
    const char* in;
    const char* out;
  } casos[] = {
      {"0", "0"},
      {"-0.00", "0.00"},
      {"12.3400", "12.3400"},
      {"+.5", "0.5"},
      {"-000123.450", "-123.450"},
      {"99999999999999999999999999999999999.999999999999999999999999999999",
       "99999999999999999999999999999999999.999999999999999999999999999999"},
      {"1e3", "1000"},
      {"1.5E-3", "0.0015"},
      {" 7 ", "7"},
  };
  // The number of decimals written is part of the value and is printed back, so "12.3400" keeps
  // its zeros and "-0.00" loses only its sign. An exponent moves the point: "1.5E-3" prints as
  // 0.0015.
  for (const auto& c : casos) EXPECT_EQ(D(c.in).toString(), QString::fromLatin1(c.out)) << c.in;
  // Blanks around a number are accepted, as in " 7 " above, but not inside it, and an exponent
  // needs digits.
  for (const char* malo : {"", "-", "1.2.3", "12a", "1e", "--1", "1 2"})
    EXPECT_FALSE(Decimal::parse(QByteArrayView(malo)).has_value()) << malo;
}

TEST(Decimal, ComparesAndAddsByValue) {
  // Equality ignores trailing zeros, which is why checks on the number of decimals compare
  // toString() instead.
  EXPECT_EQ(D("1.50"), D("1.5"));
  EXPECT_LT(D("-2"), D("-1.999"));
  EXPECT_GT(D("10"), D("9.9999"));
  EXPECT_LT(D("-0.1"), D("0"));
  // A sum keeps the longer of the two decimal parts, four places here, and a zero result carries
  // no minus sign.
  EXPECT_EQ((D("999999999999999.9999") + D("0.0001")).toString(), QStringLiteral("1000000000000000.0000"));
  EXPECT_EQ((D("1.25") - D("3.5")).toString(), QStringLiteral("-2.25"));
  EXPECT_EQ((D("-1.25") + D("1.25")).toString(), QStringLiteral("0.00"));
  // The sum doubles get wrong.
  EXPECT_EQ((D("0.1") + D("0.2")), D("0.3"));
}

// Products keep every digit; rounding drops digits with halves to even, as
// Currency rounds, or towards minus infinity.
TEST(Decimal, MultipliesExactlyAndRoundsByRule) {
  // A product has as many decimals as both factors together: one and one give 0.02, and none and
  // six give -2299.997700 below.
  EXPECT_EQ((D("0.1") * D("0.2")).toString(), QStringLiteral("0.02"));
  EXPECT_EQ((D("123456789012345.6789") * D("0.9")).toString(), QStringLiteral("111111110111111.11101"));
  EXPECT_EQ((D("-6900") * D("0.333333")).toString(), QStringLiteral("-2299.997700"));
  EXPECT_EQ((D("-1.5") * D("-2")).toString(), QStringLiteral("3.0"));
  EXPECT_EQ((D("0.00") * D("-7")).toString(), QStringLiteral("0.00"));
  const struct {
    const char *valor, *par, *abajo;
  } kCasos[] = {
      {"2.00005", "2.0000", "2.0000"},     {"2.00015", "2.0002", "2.0001"},     {"2.000050001", "2.0001", "2.0000"},
      {"-2.00005", "-2.0000", "-2.0001"},  {"-2.00015", "-2.0002", "-2.0002"},  {"9999.99995", "10000.0000", "9999.9999"},
      {"1.5", "1.5", "1.5"},               {"-0.00001", "0.0000", "-0.0001"},
  };
  // 2.00015 is a half whose kept digit 1 is odd, so it goes to 2.0002, while Floor gives 2.0001.
  // For negatives Floor moves away from zero: -2.00005 becomes -2.0001. A value with fewer
  // decimals than asked, such as 1.5, is not padded.
  for (const auto& c : kCasos) {
    EXPECT_EQ(D(c.valor).rounded(4).toString(), QString::fromLatin1(c.par)) << c.valor;
    EXPECT_EQ(D(c.valor).rounded(4, Decimal::Rounding::Floor).toString(), QString::fromLatin1(c.abajo)) << c.valor;
  }
  EXPECT_EQ(D("6665.99996").rounded(0, Decimal::Rounding::Floor).toString(), QStringLiteral("6665"));
  // Halfway between -1 and 0 the even neighbour is 0, printed without a sign.
  EXPECT_EQ(D("-0.5").rounded(0).toString(), QStringLiteral("0"));
  EXPECT_EQ(D("2.5").rounded(0).toString(), QStringLiteral("2"));
}

TEST(Decimal, CurrencyWhereItFitsAndDoubleOnRequest) {
  EXPECT_EQ(D("922337203685477.5807").toCurrency(), Currency::fromRaw(9223372036854775807LL));
  // The lowest 64-bit value is written as a subtraction because 9223372036854775808 does not fit a
  // long long before the minus applies.
  EXPECT_EQ(D("-922337203685477.5808").toCurrency(), Currency::fromRaw(-9223372036854775807LL - 1));
  // One unit above the limit yields an empty optional, and so does a nonzero fifth decimal, which
  // is refused and not rounded. Trailing zeros do no harm: 0.123400 converts to 1234 units.
  EXPECT_FALSE(D("922337203685477.5808").toCurrency().has_value());
  EXPECT_FALSE(D("0.00001").toCurrency().has_value());
  EXPECT_EQ(D("0.123400").toCurrency(), Currency::fromRaw(1234));
  EXPECT_EQ(Decimal::fromCurrency(Currency::fromRaw(-5)).toString(), QStringLiteral("-0.0005"));
  // The double becomes the short decimal text that stands for it, not the long binary expansion of
  // 0.1.
  EXPECT_EQ(Decimal::fromDouble(0.1).toString(), QStringLiteral("0.1"));
  EXPECT_EQ(Decimal::fromDouble(-1e300).toDouble(), -1e300);
  EXPECT_DOUBLE_EQ(D("123456789012.3456").toDouble(), 123456789012.3456);
}

TEST(Decimal, QVariantCallersGetDoublesTextsAndComparisons) {
  // QVariant can turn a custom type into text or numbers only through converters registered with
  // QMetaType, so these checks cover that registration as well as the arithmetic.
  const QVariant d = QVariant::fromValue(D("123456789012345.6789"));
  const QVariant c = QVariant::fromValue(Currency::fromRaw(125000));
  EXPECT_EQ(d.toString(), QStringLiteral("123456789012345.6789"));
  EXPECT_DOUBLE_EQ(d.toDouble(), 123456789012345.6789);
  EXPECT_EQ(c.toString(), QStringLiteral("12.5"));
  EXPECT_DOUBLE_EQ(c.toDouble(), 12.5);
  EXPECT_EQ(QVariant::fromValue(Currency::fromRaw(124000)).toLongLong(), 12);
  EXPECT_EQ(QVariant::fromValue(D("-7.25")).toInt(), -7);
  EXPECT_TRUE(d.canConvert<double>());
  EXPECT_EQ(QVariant::fromValue(Currency::fromRaw(100000)).toUInt(), 10u);
  EXPECT_EQ(QVariant::fromValue(D("20.00")).toULongLong(), 20u);
  EXPECT_FLOAT_EQ(QVariant::fromValue(D("0.5")).toFloat(), 0.5f);
  // Truth depends on the whole value, not on its integer part, which is 0 here.
  EXPECT_TRUE(QVariant::fromValue(D("0.0001")).toBool());
  EXPECT_FALSE(QVariant::fromValue(Currency()).toBool());
  EXPECT_EQ(d, QVariant::fromValue(D("123456789012345.678900")));
  // Near 1.2e14 neighbouring doubles are 1/64 apart, so a comparison through doubles would call
  // these two equal.
  EXPECT_NE(d, QVariant::fromValue(D("123456789012345.6788")));
  EXPECT_EQ(c, QVariant::fromValue(Currency::fromRaw(125000)));
  EXPECT_TRUE(QVariant::compare(QVariant::fromValue(D("1")), QVariant::fromValue(D("2"))) < 0);
}

TEST(Decimal, FormatWithoutPictureShowsEveryDigit) {
  // Without a picture Format drops trailing zeros, which toString() keeps: -7.000 shows as -7. A
  // picture sets its own number of decimals.
  EXPECT_EQ(zbt::vb::Format(QVariant::fromValue(D("12345678901234567890.123450"))), QStringLiteral("12345678901234567890.12345"));
  EXPECT_EQ(zbt::vb::Format(QVariant::fromValue(Currency::fromRaw(9223372036854775807LL))), QStringLiteral("922337203685477.5807"));
  EXPECT_EQ(zbt::vb::Format(QVariant::fromValue(D("-7.000"))), QStringLiteral("-7"));
  EXPECT_EQ(zbt::vb::Format(QVariant::fromValue(D("1234.5")), QStringLiteral("#,##0.00")), QStringLiteral("1,234.50"));
}
