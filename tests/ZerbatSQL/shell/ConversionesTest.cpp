/*
 * Checks the conversions between what users type and what the program stores: dates, numbers,
 * amounts, SQL literals and amounts in words. The date functions fill missing parts from the
 * working date in the session, so those tests set it through WorkingDate. The number readers share
 * one reading of decimal and thousands marks, and several tests send the same text through more
 * than one of them. Where bad input leads to a message, the answer is scripted before the call.
 * The last test repeats a sample of all this under two locales.
 */
#include <gtest/gtest.h>
#include <QLocale>
#include <clocale>

#include "Reloj.h"
#include "ScriptedDialogs.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/ValoresCampo.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

using zbt::test::EsHoy;
using zbt::test::scriptedDialogs;
using zbt::test::SegunHoy;
using zbt::ui::Answer;

namespace {
// Sets the working date for one test and puts the old one back.
struct WorkingDate {
  // Initialised before the constructor body runs, so it holds the old date when the new one is
  // written.
  QDate saved = SesionActual().FechaPrograma;
  explicit WorkingDate(QDate d) { SesionActual().FechaPrograma = d; }
  // Also runs when a fatal assertion ends the test early, so the date never leaks into the next
  // test.
  ~WorkingDate() { SesionActual().FechaPrograma = saved; }
};
// A day as the program writes it.
QString Escrita(const QDate& d) { return d.toString("dd/MM/yyyy"); }
}  // namespace

TEST(Conversiones, DatesForSqlAndFromParts) {
  WorkingDate wd(QDate(2024, 3, 15));
  EXPECT_EQ(FechaSQL(QDate(2024, 1, 5)), "2024/01/05");
  EXPECT_EQ(FechaSQL(QDateTime(QDate(2024, 12, 31), QTime(23, 59))), "2024/12/31");
  // Every date writes as the format routine writes it, years of fewer or
  // more than four digits and invalid dates included.
  for (const QDate& d : {QDate(1000, 1, 1), QDate(9999, 12, 31), QDate(1899, 12, 30), QDate(999, 6, 7), QDate(12, 1, 2),
                         QDate(10000, 1, 1), QDate(-44, 3, 15), QDate()}) {
    const QDateTime dt(d, QTime(0, 0));
    EXPECT_EQ(FechaSQL(d), zbt::vb::formatDate(dt, QStringLiteral("YYYY/MM/DD"))) << d.toString(Qt::ISODate).toStdString();
    // The time of day must not change the result.
    EXPECT_EQ(FechaSQL(QDateTime(d, QTime(13, 5))), FechaSQL(d));
  }
  // Blank parts come from the working date, 15 March 2024: day 1 alone gives 01/03/2024, and day 1
  // with month 1 gives 01/01/2024. A blank format writes dd/mm/yyyy. A blank expected value stands
  // for today.
  struct Case {
    const char *d, *m, *y, *format, *expected;
  } cases[] = {
      {"1", "1", "", "", "01/01/2024"},      // first day of the working year
      {"31", "12", "", "", "31/12/2024"},    // its last day
      {"1", "", "", "", "01/03/2024"},       // first day of the working month
      {"", "", "", "", "15/03/2024"},
      {"5", "7", "2023", "dd/mm/yyyy", "05/07/2023"},
      {"5", "7", "2023", "DD/MMM/YYYY", "05/jul/2023"},
      {"31", "4", "", "", ""},               // no 31 April: today
      {"29", "2", "2023", "", ""},
  };
  for (const auto& c : cases) {
    // Read before the call, so the comparison starts from the day on which the call was made.
    const QDate hoy = QDate::currentDate();
    const QString armada = ArmarFecha(c.d, c.m, c.y, c.format);
    if (*c.expected)
      EXPECT_EQ(armada, c.expected) << c.d << "/" << c.m << "/" << c.y;
    else
      EXPECT_TRUE(SegunHoy(armada, hoy, Escrita)) << c.d << "/" << c.m << "/" << c.y;
  }
  // With no valid working date, the blank parts are taken from today.
  SesionActual().FechaPrograma = QDate();
  const QDate hoy = QDate::currentDate();
  EXPECT_TRUE(SegunHoy(ArmarFecha("", "", "", ""), hoy, Escrita));
}

TEST(Conversiones, ConvertirAFechaAndCalcularFinMes) {
  WorkingDate wd(QDate(2024, 3, 15));
  struct Case {
    const char *text, *format;
    QDate expected;
  } cases[] = {
      {"31-12-2024", "dd/mm/yyyy", QDate(2024, 12, 31)},
      {"31/12/2024", "DD-MM-YYYY", QDate(2024, 12, 31)},
      {"2024/12/31", "yyyy/mm/dd", QDate(2024, 12, 31)},
      {"12/31/24", "MM/DD/YY", QDate(2024, 12, 31)},
      {"1/2/30", "D/M/YY", QDate(1930, 2, 1)},
      {"15/03/", "DD/MM/YYYY", QDate(2024, 3, 15)},  // an empty year takes the working year
  };
  // The separators in the text need not match those in the format, only the order of the parts
  // counts. Years of two digits fall in two centuries: 24 is read as 2024 and 30 as 1930.
  for (const auto& c : cases) EXPECT_EQ(ConvertirAFecha(c.text, c.format), c.expected) << c.text;
  scriptedDialogs().answer(Answer::Ok, "La fecha << 2024 >> o el Formato << DD/MM/YYYY >> es incorrecto");
  QDate hoy = QDate::currentDate();
  // A text that does not split into the parts of the format brings up the message and then gives
  // today.
  EXPECT_TRUE(EsHoy(ConvertirAFecha("2024", "DD/MM/YYYY"), hoy));

  struct End {
    QDate in, out;
  } ends[] = {
      {QDate(2024, 2, 10), QDate(2024, 2, 29)}, {QDate(2023, 2, 1), QDate(2023, 2, 28)},
      {QDate(2024, 4, 30), QDate(2024, 4, 30)}, {QDate(2024, 12, 1), QDate(2024, 12, 31)},
  };
  for (const auto& e : ends) EXPECT_EQ(CalcularFinMes(e.in), e.out) << e.in.toString().toStdString();
  hoy = QDate::currentDate();
  EXPECT_TRUE(EsHoy(CalcularFinMes(QDate(2100, 2, 3)), hoy)) << "29 February 2100 does not exist: today";
}

TEST(Conversiones, NumbersTypedWithEitherDecimalMark) {
  struct Case {
    const char* text;
    const char* sql;
    double number;
  } cases[] = {
      {"9.876,54", "9876.54", 9876.54}, {"$ 9,876.5", "9876.5", 9876.5}, {"12", "12", 12},
      {"1,5", "1.5", 1.5},              {" -3.25 ", "-3.25", -3.25},    {"1.234.567", "1234567", 1234567},
      {"+7", "7", 7},                   {"", "", 0},
  };
  // When both marks appear, the later one is the decimal mark: in "9.876,54" the dot is dropped
  // and the comma kept, and in "$ 9,876.5" it is the other way round. The second argument is the
  // mark to write, not the one to expect.
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizarNumero(c.text, "."), c.sql) << c.text;
    EXPECT_DOUBLE_EQ(ConvertirANumero(c.text, "."), c.number) << c.text;
  }
  EXPECT_EQ(NormalizarNumero("1-2+3", "."), "1-23");  // "-" stays wherever it is, "+" goes
  EXPECT_EQ(NormalizarNumero("9.876,54", ","), "9876,54");
  scriptedDialogs().answer(Answer::Ok, "El valor << 12abc >> No es un némero. Se asumira << 12 >> ");
  // The digits at the start are kept after the message, so 12abc counts as 12, and abc, with none,
  // counts as 0.
  EXPECT_DOUBLE_EQ(ConvertirANumero("12abc", "."), 12);
  scriptedDialogs().answer(Answer::Ok, "Se asumira << 0 >>");
  EXPECT_DOUBLE_EQ(ConvertirANumero("abc", "."), 0);
}

TEST(Conversiones, AmountsTypedWithEitherDecimalMark) {
  struct Case {
    const char* text;
    const char* amount;
  } cases[] = {
      {"9.876,5", "9876.5"}, {"9,876.5", "9876.5"}, {"-9.876,50", "-9876.5"}, {"abc", "0"},
      {"", "0"},             {"  15 ", "15"},       {"1.234.567", "1234567"}, {"+1,25", "1.25"},
      {",5", "0.5"},         {"1.", "1"},           {"0.00005", "0"},           {"1,000,000.12345", "1000000.1234"},
  };
  // Amounts carry four decimals: 1,000,000.12345 ends in .1234 and 0.00005 becomes 0. Text without
  // digits gives 0 with no message.
  for (const auto& c : cases) EXPECT_EQ(ConvertirAMoneda(c.text).toString(), c.amount) << c.text;
  // Digits mixed with letters raise an error here, where ConvertirANumero would show a message and
  // go on.
  EXPECT_THROW(ConvertirAMoneda("12a.5"), zbt::vb::VbError);
}

// A number typed with thousands marks is read as the user meant it: a mark
// that repeats with three digits after each is a thousands mark, whichever
// it is; a single mark stays the decimal point, as before.
TEST(Conversiones, ThousandsMarksTypedAreNotADecimalPoint) {
  struct Case {
    const char* text;
    const char* normalised;
    double number;
    const char* amount;
  } cases[] = {
      {"1.500.000", "1500000", 1500000, "1500000"},
      {"1,500,000", "1500000", 1500000, "1500000"},
      {" -2.000.000 ", "-2000000", -2000000, "-2000000"},
      {"$ 1,000,000", "1000000", 1000000, "1000000"},
      {"1.500.000,50", "1500000.50", 1500000.5, "1500000.5"},
      {"1,500,000.50", "1500000.50", 1500000.5, "1500000.5"},
      {"922.337.203.685.477", "922337203685477", 922337203685477, "922337203685477"},
      // One mark: the decimal point, as the program always read it.
      {"1.5", "1.5", 1.5, "1.5"},
      {"1,5", "1.5", 1.5, "1.5"},
      {"1.500", "1.500", 1.5, "1.5"},
      {"1,500", "1.500", 1.5, "1.5"},
      {"1.500,25", "1500.25", 1500.25, "1500.25"},
      {"1,500.25", "1500.25", 1500.25, "1500.25"},
      // Repeated marks without groups of three are not thousands marks.
      {"12.34.56", "1234.56", 1234.56, "1234.56"},
      {"1.500.00", "1500.00", 1500, "1500"},
  };
  // Each text goes through all three readers, which have to agree. In "12.34.56" the groups are
  // not of three digits, so the last dot is the decimal point and the result is 1234.56. In
  // "1.500" the single dot is decimal too, and the normalised text keeps its zeros.
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizarNumero(c.text, "."), c.normalised) << c.text;
    // Only the decimal mark may differ between the two calls.
    EXPECT_EQ(NormalizarNumero(c.text, ","), QString(c.normalised).replace('.', ',')) << c.text;
    EXPECT_DOUBLE_EQ(ConvertirANumero(c.text, "."), c.number) << c.text;
    EXPECT_EQ(ConvertirAMoneda(c.text).toString(), c.amount) << c.text;
  }
}

// A number typed or pasted into a record or a grid row is written as the
// program's number reader reads it, exactly, a power of ten included; what
// that reader takes but the marks would turn into another number (brackets
// for a negative, a radix, a sign after) has no literal: the save refuses it.
TEST(Conversiones, ATypedNumberIsWrittenAsTheReaderReadsItOrNotAtAll) {
  // An empty literal means that the text is refused. Powers of ten are written out in full, so
  // 2,5E-3 becomes 0.0025 and no exponent is left in the literal. "1e" is refused because no
  // digits follow the exponent mark.
  const struct {
    const char* tecleado;
    const char* literal;
  } casos[] = {
      {"1e5", "100000"},        {"1E+2", "100"},      {"2,5E-3", "0.0025"},   {"-1.5e3", "-1500"},
      {"$ 1,500.25", "1500.25"}, {"1.500.000", "1500000"}, {" 7 ", "7"},     {"1e-07", "0.0000001"},
      {"(500)", ""},           {"&H10", ""},         {"5-", ""},             {"1e", ""},
      {"6,9800000.00", ""},    {"{X}; --", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(zbt::ado::LiteralValor(QString::fromLatin1(c.tecleado), zbt::ado::TipoValor::Numero, zbt::ado::ReglaValores::Registro),
              QString::fromLatin1(c.literal))
        << c.tecleado;
}

TEST(Conversiones, FormatearDecimales) {
  EXPECT_EQ(FormatearDecimales(3.14159, 2), "3.14");
  EXPECT_EQ(FormatearDecimales(3.14159, 0), "3");
  EXPECT_EQ(FormatearDecimales(-0.5, 3), "-0.500");
  // A negative count of decimals gives a whole number here, and the half is rounded up: 1234.5
  // becomes 1235.
  EXPECT_EQ(FormatearDecimales(1234.5, -1), "1235");
}

TEST(Conversiones, AmountsInWords) {
  // The number is read in groups of three digits: 21021 is 21 and 021, hence VEINTIUN MIL
  // VEINTIUN. A lone thousand is MIL without UN, and a hundred is CIEN only when nothing follows
  // it within its group: 101 is CIENTO UN.
  struct Case {
    double amount;
    const char* words;
  } cases[] = {
      {0, "CERO"},
      {0.5, "CERO"},
      {1, "UN"},
      {21, "VEINTIUN"},
      {31, "TREINTA Y UN"},
      {100, "CIEN"},
      {1000, "MIL"},
      {1001, "MIL UN"},
      {2000, "DOS MIL"},
      {100000, "CIEN MIL"},
      {2000000, "DOS MILLONES"},
      {999, "NOVECIENTOS NOVENTA Y NUEVE"},
      {101, "CIENTO UN"},
      {110, "CIENTO DIEZ"},
      {1000000, "UN MILLON"},
      {1000000000, "MIL MILLONES"},
      {1.5, "UN CON CINCUENTA"},
      {1500.75, "MIL QUINIENTOS CON SETENTA Y CINCO"},
      {1.05, "UN"},
      {1000.50, "MIL"},
      {21000, "VEINTIUN MIL"},
      {21021, "VEINTIUN MIL VEINTIUN"},
      {201000, "DOSCIENTOS UN MIL"},
      {201000000, "DOSCIENTOS UN MILLONES"},
      {15.17, "QUINCE CON DIECISIETE"},
      {999999999999.99,
       "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL "
       "NOVECIENTOS NOVENTA Y NUEVE CON NOVENTA Y NUEVE"},
      {1000000000000.0, ""},
  };
  for (const auto& c : cases) {
    // An empty entry stands for a single space, the result for a million million, which is just
    // past the largest amount in the table.
    const QString expected = *c.words ? QString(c.words) : QString(" ");
    EXPECT_EQ(NumeroEnLetras(c.amount), expected) << c.amount;
  }
  // Zero gives no word at this level, unlike CERO for a whole amount. An empty group can therefore
  // add nothing, as in 2000, DOS MIL.
  EXPECT_EQ(CentenasEnLetras(0), "");
  EXPECT_EQ(CentenasEnLetras(115), "CIENTO QUINCE");
  EXPECT_EQ(CentenasEnLetras(20), "VEINTE");
}

TEST(Conversiones, SameResultsWhateverTheMachineLocale) {
  WorkingDate wd(QDate(2024, 3, 15));
  const QLocale saved;
  for (const char* name : {"C", "es_CO.UTF-8"}) {
    // The C library and Qt each keep a locale of their own, so both are changed. If the machine
    // does not have the named one, this call leaves the C locale as it was and only the Qt default
    // changes.
    std::setlocale(LC_ALL, name);
    // Qt gets the name without the encoding: "es_CO.UTF-8" is cut at the dot to "es_CO".
    QLocale::setDefault(QLocale(QString::fromLatin1(name).section('.', 0, 0)));
    EXPECT_DOUBLE_EQ(ConvertirANumero("9.876,54", "."), 9876.54) << name;
    EXPECT_EQ(ConvertirAMoneda("9,876.5").toString(), "9876.5") << name;
    EXPECT_EQ(FechaSQL(QDate(2024, 1, 5)), "2024/01/05") << name;
    EXPECT_EQ(ArmarFecha("31", "12", "", ""), "31/12/2024") << name;
    EXPECT_EQ(FormatearDecimales(3.14159, 2), "3.14") << name;
    EXPECT_EQ(NumeroEnLetras(1500.75), "MIL QUINIENTOS CON SETENTA Y CINCO") << name;
  }
  // Both settings hold for the whole process, so they are put back for the tests that run
  // afterwards.
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(saved);
}
