/*
 * Pins down how text, numbers and variants turn into one another: strict conversions that raise a
 * numbered error, lenient ones that fall back to zero or false, and the texts written for a
 * number. Most tests walk a table of inputs and expected results. The fifteen-digit formatter is
 * instead compared with Qt's own output over edge values and a seeded random stream.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using namespace zbt::vb;

TEST(Numbers, NumericTextIsReadAsTheOriginalReadIt) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12", 12},        {" -1.5 ", -1.5},   {"1,234.5", 1234.5}, {"1,2,3", 123},   {"(5)", -5},
      {"5-", -5},        {"+.25", 0.25},     {"$ 1,000", 1000},   {"-$3", -3},      {"1e3", 1000},
      {"2.5D-1", 0.25},  {"&H10", 16},       {"&HFFFF", -1},      {"&O17", 15},     {"&H10000", 65536},
      {"0.1", 0.1},      {"- 7", -7},        {"7.", 7},
  };
  // Both functions must agree on each text. Four hexadecimal digits are read as a signed 16-bit
  // number, so &HFFFF is -1, while the fifth digit of &H10000 makes it 65536. Grouping commas are
  // dropped wherever they fall after a digit, so "1,2,3" is 123.
  for (const auto& c : cases) {
    EXPECT_TRUE(IsNumeric(QString(c.text))) << c.text;
    EXPECT_DOUBLE_EQ(CDbl(QString(c.text)), c.value) << c.text;
  }
}

TEST(Numbers, TextThatIsNotANumberIsATypeMismatch) {
  // The strict reading takes the whole text or nothing: a comma before the first digit, an
  // exponent or &H without digits, two signs, or parentheses around a signed number are all
  // refused.
  for (const char* text : {"", " ", "abc", "1.234,5", ",5", "1e", "1-2", "(-5)", "--1", ".", "12abc", "1 2", "&H"}) {
    EXPECT_FALSE(IsNumeric(QString(text))) << text;
    try {
      CDbl(QString(text));
      // Reached only if the conversion returned, which would otherwise let the test pass without
      // checking the error number.
      ADD_FAILURE() << "no error for " << text;
    } catch (const VbError& e) {
      EXPECT_EQ(e.number(), kTypeMismatch) << text;
    }
  }
  EXPECT_TRUE(IsNumeric(QVariant()));  // Empty
  EXPECT_FALSE(IsNumeric(QVariant(QMetaType::fromType<QString>())));  // Null
  EXPECT_TRUE(IsNumeric(true));
  EXPECT_DOUBLE_EQ(CDbl(true), -1);
  // 1e400 is beyond the largest double, about 1.8e308, so the conversion has to raise an error
  // instead of returning infinity.
  EXPECT_THROW(CDbl(QString("1e400")), VbError);
}

TEST(Numbers, IntegerConversionsRoundHalvesToEvenAndCheckTheRange) {
  struct Case {
    double in;
    int out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {32767.4, 32767}};
  // Rounding comes before the range check. 32767.4 becomes 32767 and fits in CInt, whereas 32767.5
  // below becomes 32768 and overflows. A tie goes to the even neighbour, so 1.5 and 2.5 both give
  // 2.
  for (const auto& c : cases) {
    EXPECT_EQ(CInt(c.in), c.out) << c.in;
    EXPECT_EQ(CLng(c.in), c.out) << c.in;
  }
  EXPECT_EQ(CInt(QString("3.5")), 4);
  EXPECT_EQ(CByte(255.4), 255);
  EXPECT_EQ(CLng(2147483647.0), 2147483647);
  for (double bad : {32767.5, -32768.6}) EXPECT_THROW(CInt(bad), VbError) << bad;
  EXPECT_THROW(CByte(-1), VbError);
  EXPECT_THROW(CLng(2147483648.0), VbError);
  try {
    CInt(40000);
    ADD_FAILURE() << "CInt(40000) gave a value instead of an overflow";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), kOverflow);
  }
  EXPECT_DOUBLE_EQ(Round(2.5), 2);
  EXPECT_DOUBLE_EQ(Round(3.5), 4);
  EXPECT_DOUBLE_EQ(Round(1.2345, 2), 1.23);
  // Scaled by ten this is -12.55, whose nearest whole number is -13, hence -1.3.
  EXPECT_DOUBLE_EQ(Round(-1.255, 1), -1.3);
  // Int goes down to the next whole number and Fix cuts towards zero, so the two differ only for
  // negative fractions.
  EXPECT_DOUBLE_EQ(Int(-1.5), -2);
  EXPECT_DOUBLE_EQ(Fix(-1.5), -1);
}

TEST(Numbers, ValReadsTheLeadingNumberWithAPoint) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"  1 2 3", 123},    {"12abc", 12},  {"1,234", 1}, {"-3.5kg", -3.5}, {"abc", 0},    {"", 0},
      {"1e2x", 100},       {"1ex", 1},     {"&HFF", 255}, {".5", 0.5},      {"\t-\n4", -4}, {"1.2.3", 1.2},
  };
  // Blanks, tabs and line ends are skipped even between digits, so "  1 2 3" is 123. Reading stops
  // at the first character that cannot continue the number: "1,234" gives 1, and "1ex" gives 1
  // because its exponent has no digits. No leading number gives 0, not an error.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

// What counts as no value: only Null and Empty, never a value that looks empty.
TEST(Numbers, NullOrEmptyOnlyForNoValueAtAll) {
  EXPECT_TRUE(isNullOrEmpty(QVariant()));
  EXPECT_TRUE(isNullOrEmpty(QVariant(QMetaType::fromType<QString>())));
  EXPECT_TRUE(isNullOrEmpty(QVariant(QMetaType::fromType<double>())));
  // A null QString wrapped in a variant still counts as a value; only an invalid variant or one
  // built from a bare type is null.
  for (const QVariant& v : {QVariant(QString()), QVariant(QString("")), QVariant(0), QVariant(false),
                            QVariant(QByteArray()), QVariant(QStringLiteral("NULL"))})
    EXPECT_FALSE(isNullOrEmpty(v)) << v.typeName();
}

TEST(Numbers, TextOfANumber) {
  struct Case {
    double value;
    const char* cstr;
    const char* str;
  } cases[] = {
      {0, "0", " 0"},           {1.5, "1.5", " 1.5"},        {-0.5, "-0.5", "-.5"},
      {0.5, "0.5", " .5"},      {1e16, "1E+16", " 1E+16"},    {123456789012345.0, "123456789012345", " 123456789012345"},
      {0.1 + 0.2, "0.3", " .3"}, {-1234.25, "-1234.25", "-1234.25"},
  };
  // CStr keeps the zero before the point and adds no blank. Str puts a blank where a minus sign
  // would go and drops that zero, so 0.5 gives "0.5" and " .5". Fifteen digits hide the binary
  // residue of 0.1 + 0.2.
  for (const auto& c : cases) {
    EXPECT_EQ(CStr(c.value), QString(c.cstr)) << c.value;
    EXPECT_EQ(Str(c.value), QString(c.str)) << c.value;
  }
}

// The quick text of 15 digits is Qt's own, digit for digit: ties at the
// 15th digit (which Qt rounds its own way), negative zero, the ends of the
// range and every bit pattern a cell may hold.
TEST(Numbers, FifteenDigitsAsQtWritesThem) {
  const double extremos[] = {0.0, -0.0, 1, -1, 0.1, 1e-5, 1e-4, 2.5, 1251.25, 0.1 + 0.2, 123456789012345.0,
                             1234567890123456.0, 477119344947930.5, 3587870414470345.0, 1e15, 1e16, 1e21, 1e-300,
                             std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), std::nan("")};
  for (const double v : extremos) EXPECT_EQ(G15(v), QString::number(v, 'g', 15)) << v;
  // The seed is constant so that a failing value turns up again on the next run.
  std::mt19937_64 azar(15);
  std::uniform_int_distribution<int> exponente(-30, 30);
  int distintos = 0;
  // Stops after five differences, so that a broken formatter does not flood the log.
  for (int i = 0; i < 200000 && distintos < 5; ++i) {
    double v = 0;
    // Four kinds of value take turns: a 53-bit fraction scaled by a power of ten from -30 to 30,
    // whole numbers of varied size, amounts with two decimals below 100000, and raw bit patterns
    // that may be infinite, subnormal or not a number.
    switch (i % 4) {
      case 0: v = std::ldexp(double(azar() >> 11), -53) * std::pow(10, exponente(azar)); break;
      case 1: v = double(std::int64_t(azar()) >> (azar() % 64)); break;
      case 2: v = double(std::int64_t(azar() % 10000000)) / 100; break;
      default: {
        const std::uint64_t bits = azar();
        std::memcpy(&v, &bits, sizeof v);
      }
    }
    // Odd turns are the whole numbers and the raw patterns, so only those two kinds change sign.
    if (i % 2) v = -v;
    // Comparing the texts, not the doubles, lets a value that is not a number match itself.
    if (G15(v) != QString::number(v, 'g', 15)) {
      ++distintos;
      ADD_FAILURE() << G15(v).toStdString() << " vs " << QString::number(v, 'g', 15).toStdString();
    }
  }
}

// A flag as a user types it or a column stores it: the words and numbers
// that set it in any case, and everything else (never an error) that does not.
TEST(Numbers, FlagSetByWordsAndNumbersNeverByAnythingElse) {
  const char* const set[] = {"-1", "1", "2", " 0.5 ", "true", "VERDADERO", "sí", "SÍ", "si", "s", "Yes", "y"};
  const char* const unset[] = {"0", "0.0", "", "  ", "no", "falso", "FALSE", "n", "x", "{S}", "sí; --", "1-2"};
  // Numeric text sets the flag when its value is not zero, so " 0.5 " does and "0.0" does not.
  // Words must match whole after trimming: "sí" sets it and "sí; --" does not.
  for (const char* t : set) EXPECT_TRUE(isFlagSet(QString::fromUtf8(t))) << t;
  for (const char* t : unset) EXPECT_FALSE(isFlagSet(QString::fromUtf8(t))) << t;
  EXPECT_TRUE(isFlagSet(true));
  EXPECT_TRUE(isFlagSet(-1));
  EXPECT_FALSE(isFlagSet(false));
  EXPECT_FALSE(isFlagSet(QVariant()));
  EXPECT_FALSE(isFlagSet(QVariant(QMetaType::fromType<int>())));
}

// A Si/No answer reads only the yes-words: the numbers and True/Verdadero
// that set a flag are no here.
TEST(Numbers, YesWordsAreTheOnlyYes) {
  const char* const yes[] = {"sí", "SÍ", " Si ", "s", "Yes", "y"};
  const char* const no[] = {"1", "-1", "true", "VERDADERO", "", "no", "{S}", "si; --", "Si\r\nNo", "'S'"};
  // Blanks around the word are ignored, but any further text, such as a second line or quotes,
  // makes the answer no.
  for (const char* t : yes) EXPECT_TRUE(isYesWord(QString::fromUtf8(t))) << t;
  for (const char* t : no) EXPECT_FALSE(isYesWord(QString::fromUtf8(t))) << t;
}
