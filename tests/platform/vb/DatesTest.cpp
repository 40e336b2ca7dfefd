/*
 * Checks how text, serial numbers and out-of-range parts become dates. For text, IsDate and CDate
 * have to agree: what the first accepts the second converts, and what it refuses makes CDate throw
 * VbError. Serials are checked in both directions around day zero, 30 December 1899, which is also
 * the date given to text that holds only a time.
 */
#include <gtest/gtest.h>

#include "Reloj.h"
#include "platform/vb/Dates.h"
#include "platform/vb/VbError.h"

using namespace zbt::vb;

TEST(Dates, TextIsReadDayFirst) {
  struct Case {
    const char* text;
    QDateTime expected;
  } cases[] = {
      {"31/12/2024", QDateTime(QDate(2024, 12, 31), QTime(0, 0))},
      {"1-2-2024", QDateTime(QDate(2024, 2, 1), QTime(0, 0))},
      {"01.02.24", QDateTime(QDate(2024, 2, 1), QTime(0, 0))},
      {"1/2/29", QDateTime(QDate(2029, 2, 1), QTime(0, 0))},
      {"1/2/30", QDateTime(QDate(1930, 2, 1), QTime(0, 0))},
      {"12/31/2024", QDateTime(QDate(2024, 12, 31), QTime(0, 0))},  // no month 31: month first
      {"2024-12-31", QDateTime(QDate(2024, 12, 31), QTime(0, 0))},
      {"2024/02/03", QDateTime(QDate(2024, 2, 3), QTime(0, 0))},
      {"31-dic-2024", QDateTime(QDate(2024, 12, 31), QTime(0, 0))},
      {"31 DICIEMBRE 2024", QDateTime(QDate(2024, 12, 31), QTime(0, 0))},
      {"Dec 31, 2024", QDateTime(QDate(2024, 12, 31), QTime(0, 0))},
      {"martes, 31 de diciembre de 2024", QDateTime(QDate(2024, 12, 31), QTime(0, 0))},
      {"12/2024", QDateTime(QDate(2024, 12, 1), QTime(0, 0))},
      {"31/12/2024 10:30", QDateTime(QDate(2024, 12, 31), QTime(10, 30))},
      {"31/12/2024 10:30:15 p.m.", QDateTime(QDate(2024, 12, 31), QTime(22, 30, 15))},
      {"12:05 AM", QDateTime(QDate(1899, 12, 30), QTime(0, 5))},
      {"23:59:59", QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59))},
      {"29/02/2024", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
  };
  // Two-digit years up to 29 fall in the 2000s and 30 falls in 1930. A month and year without a
  // day, "12/2024", means the first of that month.
  for (const auto& c : cases) {
    EXPECT_TRUE(IsDate(QString(c.text))) << c.text;
    EXPECT_EQ(CDate(QString(c.text)), c.expected) << c.text;
  }
  // No year: this year's.
  const QDate hoy = QDate::currentDate();
  EXPECT_TRUE(IsDate(QStringLiteral("5/3")));
  // The lambda builds the expected 5 March from the year of the date it is handed, so the test is
  // not tied to one year.
  EXPECT_TRUE(zbt::test::SegunHoy(CDate(QStringLiteral("5/3")), hoy,
                                  [](const QDate& d) { return QDateTime(QDate(d.year(), 3, 5), QTime(0, 0)); }));
}

TEST(Dates, TextThatIsNoDate) {
  // A bare number such as "2024" or "45000" is refused as text, and so are a year above 9999 and
  // an hour of 13 marked pm.
  for (const char* text : {"", "2024", "45000", "31/13/2024", "29/02/2023", "32/12/2024", "abc", "1/2/3/4",
                           "31/12/2024 25:00", "10:61", "13:00 pm", "1/2/10000", "hoy"}) {
    EXPECT_FALSE(IsDate(QString(text))) << text;
    EXPECT_THROW(CDate(QString(text)), VbError) << text;
  }
  // A number is not a date to IsDate, although CDate converts one as a serial.
  EXPECT_FALSE(IsDate(45000));
  EXPECT_TRUE(IsDate(QDate(2024, 1, 1)));
}

TEST(Dates, SerialNumbersCountDaysFromTheZeroDate) {
  struct Case {
    double serial;
    QDateTime value;
  } cases[] = {
      {0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
      {2, QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
      {45657.75, QDateTime(QDate(2024, 12, 31), QTime(18, 0))},
      {-1.5, QDateTime(QDate(1899, 12, 29), QTime(12, 0))},
  };
  // The whole part counts days and the fraction is the time of day, counted forward even for
  // negatives: -1.5 is day -1, 29 December, at noon, where plain subtraction would give noon on
  // the 28th. In 45657.75 the .75 is 18:00.
  for (const auto& c : cases) {
    EXPECT_EQ(fromOADate(c.serial), c.value) << c.serial;
    EXPECT_DOUBLE_EQ(toOADate(c.value), c.serial) << c.serial;
  }
  // Refers to the third row by position, so reordering the table breaks this check.
  EXPECT_EQ(CDate(45657.75), cases[2].value);
}

// Month 0 is December of the year before and -11 is January of that same year; day 0 is the last
// day of the previous month. A carry past year 9999 gives an invalid date instead of an exception.
TEST(Dates, DateSerialCarriesOverflowingParts) {
  EXPECT_EQ(DateSerial(2024, 13, 1), QDate(2025, 1, 1));
  EXPECT_EQ(DateSerial(2024, 3, 0), QDate(2024, 2, 29));
  EXPECT_EQ(DateSerial(2024, 0, 1), QDate(2023, 12, 1));
  EXPECT_EQ(DateSerial(2024, -11, 1), QDate(2023, 1, 1));
  EXPECT_EQ(DateSerial(24, 1, 31), QDate(2024, 1, 31));
  EXPECT_FALSE(DateSerial(9999, 13, 1).isValid());
}
