/*
 * Checks Format with tables of a value, a picture and the expected text. The general table runs
 * once under the current locale and again under several others, because Format has to give the
 * same text whatever the C library or Qt has as its default. A separate table holds amounts with
 * more digits than a double can carry, where an intermediate conversion to double would show.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>

#include "platform/vb/Currency.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

using namespace zbt::vb;

namespace {

// The value is a QVariant because its type steers the result: the same picture can meet a double,
// a text, a date, a boolean or nothing. Both texts are read as UTF-8.
struct Case {
  QVariant value;
  const char* format;
  const char* expected;
};

// Minute 5 and second 9 show the zero padding, hour 18 tells the 24-hour clock from am/pm, and the
// last day of a leap year makes "y" give 366. It is a Tuesday, so "w", counted from Sunday as 1,
// gives 3.
const QDateTime kEvening(QDate(2024, 12, 31), QTime(18, 5, 9));

// A # shows a digit only where there is one, so 0.0 under "#,###.##" leaves a bare point, while a
// 0 forces the digit. A comma at the end divides by a thousand: 1234567 becomes 1,235. Halves go
// away from zero on the decimal digits, so 2.675 gives 2.68 although its double lies slightly
// below. A negative that rounds to zero loses its sign. After hours, MM means minutes; elsewhere
// it is the month.
QList<Case> cases() {
  return {
      {1234.5, "#,###.##", "1,234.5"},
      {0.0, "#,###.##", "."},
      {0.5, "#,###.##", ".5"},
      {5.0, "#.##", "5."},
      {1234.567, "##,##0.00", "1,234.57"},
      {-1234.567, "##,##0.00", "-1,234.57"},
      {1234567.891, "###,##0", "1,234,568"},
      {0.256, "0.00%", "25.60%"},
      // A percentage picture without a point takes its comma as the decimal
      // mark; before three places the comma still groups thousands.
      {0.256, "0,00%", "25,60%"},
      {0.16, "0,00%", "16,00%"},
      {1.0, "0,00%", "100,00%"},
      {-0.0512, "0,0%", "-5,1%"},
      {123.456, "#,##0%", "12,346%"},
      {0.256, "#.##%", "25.6%"},
      {1234.5, "Currency", "$ 1,234.50"},
      {-1234.5, "currency", "-$ 1,234.50"},
      {1234.5, "Standard", "1,234.50"},
      {1234.5, "Fixed", "1234.50"},
      {0.5, "Percent", "50.00%"},
      {1234.5, "General Number", "1234.5"},
      {1234.5, "Scientific", "1.23E+03"},
      {0.000123, "0.00E-00", "1.23E-04"},
      {9.999, "0.00E+00", "1.00E+01"},
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {0.125, "0.00", "0.13"},
      {2.675, "0.00", "2.68"},
      {-0.001, "0.00", "0.00"},
      {5.0, "0;(0)", "5"},
      {-5.0, "0;(0)", "(5)"},
      {0.0, "0;(0);\"cero\"", "cero"},
      {1234567.0, "#,##0,", "1,235"},
      {7.0, "0000", "0007"},
      {123456.0, "0000", "123456"},
      {3.14159, "#0.", "3."},
      {12.5, "\"$\"#,##0.00\" COP\"", "$12.50 COP"},
      {0.0, "Yes/No", "No"},
      {QString("1234.5"), "#,##0.00", "1,234.50"},
      {QString("abc"), "0.00", "abc"},
      {QString(""), "0.00", ""},
      {QString("abc"), ">", "ABC"},
      {QString("abc"), "@@@@@", "  abc"},
      {QString("abc"), "!@@@@@", "abc  "},
      {QString("31/12/2024"), "yyyy/mm/dd", "2024/12/31"},
      {true, "0", "-1"},
      {QVariant(), "0.00", ""},
      {QVariant::fromValue(Currency::fromString("9876.5")), "Standard", "9,876.50"},
      {45657.0, "dd/mm/yyyy", "31/12/2024"},
      {kEvening, "dd/mmm/yyyy", "31/dic/2024"},
      {kEvening, "DD/MMM/YYYY", "31/dic/2024"},
      {kEvening, "DD/MM/YYYY", "31/12/2024"},
      {kEvening, "dd/mmmm/yyyy", "31/diciembre/2024"},
      {kEvening, "YYYY/MM/DD", "2024/12/31"},
      {kEvening, "d-m-yy", "31-12-24"},
      {kEvening, "HH:MM", "18:05"},
      {kEvening, "HH:MM:SS", "18:05:09"},
      {kEvening, "hh:mm:ss AM/PM", "06:05:09 PM"},
      {kEvening, "h:mm a/p", "6:05 p"},
      {kEvening, "Medium Date", "31-dic-24"},
      {kEvening, "Short Date", "31/12/2024"},
      {kEvening, "Long Date", "martes, 31 de diciembre de 2024"},
      {kEvening, "Short Time", "18:05"},
      {kEvening, "General Date", "31/12/2024 6:05:09 p.m."},
      {kEvening, "", "31/12/2024 6:05:09 p.m."},
      {QDate(2024, 1, 5), "General Date", "05/01/2024"},
      {kEvening, "dddd d \"de\" mmmm", "martes 31 de diciembre"},
      {kEvening, "q w y", "4 3 366"},
  };
}

// The name only labels failures; the caller has to set the locale beforehand.
void checkAll(const char* localeName) {
  for (const Case& c : cases())
    EXPECT_EQ(Format(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
        << "value " << c.value.toString().toStdString() << " format " << c.format << " under " << localeName;
}

}  // namespace

TEST(Format, NamedFormatsAndPictures) { checkAll("default"); }

// Amounts and decimal columns show every digit they hold, at the ends of an
// amount and of a DECIMAL(19,4) column too, rounded half away from zero on
// their own digits: a double keeps fifteen of them and showed another number.
TEST(Format, ExactNumbersShowEveryDigit) {
  // The optional is dereferenced unchecked, so every text given to this lambda must be one that
  // Decimal::parse accepts.
  const auto decimal = [](const char* t) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(t))); };
  const auto monto = [](const char* t) { return QVariant::fromValue(Currency::fromString(QString::fromLatin1(t))); };
  // Rounding has to carry through all the digits: 999999999999999.9999 at two decimals becomes
  // 1,000,000,000,000,000.00, while the one ending in .9949 stays at .99. The last two rows are
  // plain text, which must keep its digits as well; the final one ends in 456.5 and rounds away
  // from zero to 457.
  const Case casos[] = {
      {decimal("999999999999999.9999"), "#,##0.0000", "999,999,999,999,999.9999"},
      {decimal("999999999999999.9999"), "#,##0.00", "1,000,000,000,000,000.00"},
      {decimal("-999999999999999.9999"), "Standard", "-1,000,000,000,000,000.00"},
      {decimal("-999999999999999.9999"), "#,##0.0000;(#,##0.0000)", "(999,999,999,999,999.9999)"},
      {decimal("999999999999999.9949"), "#,##0.00", "999,999,999,999,999.99"},
      {monto("922337203685477.5807"), "#,##0.0000", "922,337,203,685,477.5807"},
      {monto("-922337203685477.5808"), "Currency", "-$ 922,337,203,685,477.58"},
      {monto("123456789012.3456"), "General Number", "123456789012.3456"},
      {monto("0.0001"), "#,##0.0000", "0.0001"},
      {monto("0.0001"), "0.00E+00", "1.00E-04"},
      {monto("-0.0001"), "0.00", "0.00"},
      {monto("0"), "0;(0);\"cero\"", "cero"},
      {monto("0.155"), "0.0%", "15.5%"},
      {monto("1234567"), "#,##0,", "1,235"},
      {QString("999999999999999.9999"), "#,##0.0000", "999,999,999,999,999.9999"},
      {QString("-1,234,567,890,123,456.5"), "#,##0", "-1,234,567,890,123,457"},
  };
  for (const Case& c : casos)
    EXPECT_EQ(Format(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
        << "value " << c.value.toString().toStdString() << " format " << c.format;
}

// The machine's locale must not change a single result.
TEST(Format, SameResultsWhateverTheMachineLocale) {
  // A default-built QLocale copies the current default, which is shared by the whole process and
  // is put back at the end so that later tests are unaffected.
  const QLocale saved;
  for (const char* name : {"C", "es_CO.UTF-8", "de_DE.UTF-8"}) {
    // setlocale changes nothing when the machine lacks the named locale; that round then varies
    // only Qt's default.
    std::setlocale(LC_ALL, name);
    // Qt's name is the part before the point: "es_CO.UTF-8" becomes "es_CO", and "C" stays whole.
    QLocale::setDefault(QLocale(QString::fromLatin1(name).section('.', 0, 0)));
    checkAll(name);
    // German and Colombian conventions use the comma as the decimal mark, yet here it still groups
    // thousands.
    EXPECT_DOUBLE_EQ(CDbl(QString("1,234.5")), 1234.5) << name;
    EXPECT_EQ(CDate(QString("01/02/2024")).date(), QDate(2024, 2, 1)) << name;
    EXPECT_EQ(CStr(1.5), "1.5") << name;
  }
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(saved);
}
