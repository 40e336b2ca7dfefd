// Displayed texts under the number formats workbooks carry.
#include <gtest/gtest.h>

#include "platform/workbook/NumberFormat.h"

using namespace zbt::workbook;

// Each case pairs a stored double with a format code and the text it must give. Thousands take a
// comma and decimals a point, while day and month names come out in Spanish. A date is a count of
// days with the time as its fraction: 45366.75 is 15 March 2024 plus three quarters of a day, so
// 18:00, and 1.5 under [h] gives 36 hours rather than 12.
TEST(NumberFormat, ShowsValuesAsTheSpreadsheetDoesUnderTheProgramsRegionalSetting) {
  struct Case { double value; const char* code; const char* shown; };
  const Case cases[] = {
      {5678.25, "General", "5678.25"},
      {1.0 / 3, "General", "0.333333333"},
      {123456789012.0, "General", "1.23457E+11"},
      {42, "General", "42"},
      {5678.25, "#,##0.00", "5,678.25"},
      {-1234.5, "#,##0.00", "-1,234.50"},
      {1234567, "#,##0", "1,234,567"},
      {0.125, "0.0%", "12.5%"},
      {7, "0000", "0007"},
      {-5, "#,##0;(#,##0)", "(5)"},
      {0, "#,##0;-#,##0;\"-\"", "-"},
      {1234.5, "[$$-409]#,##0.00", "$1,234.50"},
      {1234.5, "#,##0.00\\ \"USD\"", "1,234.50 USD"},
      {0.5, "0.00E+00", "5.00E-01"},
      {45366, "dd/mm/yyyy", "15/03/2024"},
      {45366, "d-mmm-yy", "15-mar-24"},
      {45366, "dddd d \"de\" mmmm", "viernes 15 de marzo"},
      {45366.75, "dd/mm/yyyy hh:mm", "15/03/2024 18:00"},
      {0.5208333333, "h:mm", "12:30"},
      {1.5, "[h]:mm", "36:00"},
      {45366.75, "h:mm AM/PM", "6:00 p.m."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.code)), QString::fromUtf8(c.shown)) << c.code << " " << c.value;
}

TEST(NumberFormat, KnowsWhichFormatsShowDates) {
  EXPECT_TRUE(isDateFormat(QStringLiteral("dd/mm/yyyy")));
  EXPECT_TRUE(isDateFormat(QStringLiteral("[$-F800]dddd, mmmm dd, yyyy")));
  EXPECT_TRUE(isDateFormat(QStringLiteral("[h]:mm:ss")));
  EXPECT_FALSE(isDateFormat(QStringLiteral("#,##0.00")));
  EXPECT_FALSE(isDateFormat(QStringLiteral("General")));
  // The d and the s stand inside quotes, so they are literal text and must not count as day or
  // second.
  EXPECT_FALSE(isDateFormat(QStringLiteral("0.00\" dias\"")));
  // Both conversions agree with a day 0 of 30 December 1899: 60 days later is 28 February 1900,
  // and the half day is noon. Dates are held in UTC.
  EXPECT_EQ(dateFromSerial(60.5).toString(Qt::ISODate), QStringLiteral("1900-02-28T12:00:00Z"));
  EXPECT_DOUBLE_EQ(serialFromDate(QDateTime(QDate(2024, 3, 15), QTime(18, 0), Qt::UTC)), 45366.75);
}
