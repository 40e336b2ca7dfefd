/*
 * Checks an amount type that stores a 64-bit count of ten-thousandths, from its parsing and
 * rounding to its arithmetic and its use inside a QVariant. Results that do not fit raise VbError
 * instead of wrapping around.
 */
#include <gtest/gtest.h>

#include "platform/vb/Currency.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using namespace zbt::vb;

TEST(Currency, ConversionsKeepFourDecimalsAndRoundHalvesToEven) {
  struct Case {
    const char* text;
    int64_t raw;
  } cases[] = {
      {"1", 10000},          {"9876.5", 98765000},   {"0.00005", 0},         {"0.00015", 2},
      {"0.000051", 1},       {"-0.00005", 0},        {"-0.00015", -2},       {"1,234.56789", 12345679},
      {"922337203685477.5807", INT64_MAX},           {"-922337203685477.5808", INT64_MIN},
      {"1.5E2", 1500000},    {"(2)", -20000},
  };
  // "0.00015" is 1.5 units and goes to the even 2, "0.00005" is half a unit and goes to 0, and
  // "0.000051", just over half, goes to 1. Parentheses mean a negative amount.
  for (const auto& c : cases) EXPECT_EQ(Currency::fromString(c.text).raw(), c.raw) << c.text;
  // Neither this literal nor the next is exact in binary, yet both round as decimal halves:
  // 25000.5 units to 25000, 25001.5 to 25002.
  EXPECT_EQ(Currency::fromDouble(2.50005).raw(), 25000);
  EXPECT_EQ(Currency::fromDouble(2.50015).raw(), 25002);
  EXPECT_THROW(Currency::fromString("922337203685477.5808"), VbError);
  EXPECT_THROW(Currency::fromString("abc"), VbError);
  // 1e15 would need 1e19 units, above the 64-bit limit of about 9.22e18.
  EXPECT_THROW(Currency::fromDouble(1e15), VbError);
}

TEST(Currency, ArithmeticIsExactAndChecked) {
  const Currency a = Currency::fromString("0.1"), b = Currency::fromString("0.2");
  EXPECT_EQ((a + b).toString(), "0.3");
  EXPECT_EQ((a - b).toString(), "-0.1");
  EXPECT_EQ((Currency::fromString("10") / Currency::fromString("3")).toString(), "3.3333");
  EXPECT_EQ((Currency::fromString("1.0001") * Currency::fromString("0.5")).toString(), "0.5");  // 0.50005 to even
  EXPECT_EQ((Currency::fromString("1.0003") * Currency::fromString("0.5")).toString(), "0.5002");
  EXPECT_THROW(Currency::fromRaw(INT64_MAX) + Currency::fromRaw(1), VbError);
  // A default Currency is zero, so this is a division by zero.
  EXPECT_THROW(a / Currency(), VbError);
  EXPECT_EQ(CCur(true).toString(), "-1");
  EXPECT_EQ(CCur(QVariant()).toString(), "0");
  EXPECT_EQ(Currency::fromString("-12.3400").toString(), "-12.34");
  EXPECT_LT(a, b);
  // A currency value held in a QVariant reads as a number everywhere.
  const QVariant held = QVariant::fromValue(Currency::fromString("12.5"));
  EXPECT_TRUE(IsNumeric(held));
  EXPECT_DOUBLE_EQ(CDbl(held), 12.5);
  EXPECT_EQ(CInt(held), 12);
  EXPECT_EQ(CCur(held).raw(), 125000);
}
