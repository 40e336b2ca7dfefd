// Workbooks that other programs write in less common ways: dates counted from
// 1904, dates in January and February 1900, cells holding error values, and
// packages that name their workbook part by its absolute name.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "PythonFixture.h"
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Workbook.h"

using namespace zbt::workbook;

namespace {

// Times are in UTC so that the computer's time zone and its clock changes cannot shift an expected
// date.
QDateTime utc(int y, int m, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi), Qt::UTC); }

// The same dates in every kind of file that carries them: A1 15/03/2024,
// A2 29/02/2024 18:30, A3 1 January 1900, A4 28 February 1900, A5 1 March
// 1900, all under "dd/mm/yyyy" (A2 with the time). argv: kind path epoch.
const QString kDates = QStringLiteral(R"py(
import sys, datetime
kind, path, epoch = sys.argv[1], sys.argv[2], sys.argv[3]
dates = [datetime.datetime(2024, 3, 15), datetime.datetime(2024, 2, 29, 18, 30)]
if epoch == "1900":
    dates += [datetime.datetime(1900, 1, 1), datetime.datetime(1900, 2, 28), datetime.datetime(1900, 3, 1)]
if kind == "xlsx":
    import openpyxl
    from openpyxl.utils.datetime import CALENDAR_MAC_1904
    wb = openpyxl.Workbook()
    if epoch == "1904":
        wb.epoch = CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Fechas"
    for i, d in enumerate(dates, 1):
        ws.cell(row=i, column=1, value=d).number_format = "dd/mm/yyyy hh:mm" if d.hour else "dd/mm/yyyy"
    wb.save(path)
else:
    import xlwt
    wb = xlwt.Workbook()
    wb.dates_1904 = epoch == "1904"
    ws = wb.add_sheet("Fechas")
    for i, d in enumerate(dates):
        ws.write(i, 0, d, xlwt.easyxf(num_format_str="dd/mm/yyyy hh:mm" if d.hour else "dd/mm/yyyy"))
    wb.save(path)
)py");

// kind picks the library that writes the file and also serves as the file's extension; epoch is
// the year its dates are counted from.
struct DateCase {
  const char* kind;
  const char* epoch;
};

class DatesRead : public ::testing::TestWithParam<DateCase> {};

// Runs once per kind of file and epoch. Whatever serial number the file stores, the same calendar
// date and the same text must come out.
TEST_P(DatesRead, ReadAsTheSpreadsheetShowsThem) {
  QTemporaryDir dir;
  const QString kind = QString::fromLatin1(GetParam().kind);
  const QString epoch = QString::fromLatin1(GetParam().epoch);
  const QString path = dir.filePath(QStringLiteral("fechas.") + kind);
  zbt::test::runPython(kDates, {kind, path, epoch});
  QString error;
  auto book = Workbook::open(path, &error);
  ASSERT_TRUE(book) << error.toStdString();
  const Sheet& s = *book->sheet(0);
  struct Case { const char* ref; QDateTime value; const char* shown; };
  // A2 also carries a time. Only the start of its shown text is listed, which is why the texts are
  // compared by their beginning.
  QList<Case> cases = {{"A1", utc(2024, 3, 15), "15/03/2024"}, {"A2", utc(2024, 2, 29, 18, 30), "29/02/2024"}};
  // The dates of 1900 are left out under the other epoch, whose count starts only in 1904.
  if (epoch == QLatin1String("1900"))
    cases += {{"A3", utc(1900, 1, 1), "01/01/1900"}, {"A4", utc(1900, 2, 28), "28/02/1900"},
              {"A5", utc(1900, 3, 1), "01/03/1900"}};
  for (const Case& c : cases) {
    const Cell& cell = s.cellAt(QString::fromLatin1(c.ref));
    // The file stores a date as a plain number, so this type can come only from the number format
    // applied to the cell.
    EXPECT_EQ(cell.type, CellType::Date) << c.ref;
    EXPECT_EQ(cell.value, QVariant(c.value)) << c.ref << " " << cell.value.toString().toStdString();
    EXPECT_TRUE(s.textAt(QString::fromLatin1(c.ref)).startsWith(QString::fromLatin1(c.shown)))
        << c.ref << " " << s.textAt(QString::fromLatin1(c.ref)).toStdString();
  }
}

// The last argument names each run after its parameters, such as xlsx_1904, so that a failure
// tells the kind of file at once. Names must be unique and limited to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, DatesRead,
                         ::testing::Values(DateCase{"xlsx", "1900"}, DateCase{"xlsx", "1904"}, DateCase{"xls", "1900"},
                                           DateCase{"xls", "1904"}),
                         [](const auto& info) { return std::string(info.param.kind) + "_" + info.param.epoch; });

// The two epochs lie 1462 days apart. If the save counted from 1900 in a file marked 1904, the
// date put in B1, 2 January 2025, would be read back as 3 January 2029.
TEST(Dates1904, ChangedInPlaceTheFileKeepsCountingFrom1904) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("mac.xlsx"));
  zbt::test::runPython(kDates, {QStringLiteral("xlsx"), path, QStringLiteral("1904")});
  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  EXPECT_TRUE(book->dates1904());
  Sheet& s = *book->sheet(0);
  s.setValue(1, 2, QDate(2025, 1, 2));
  // Covers the round trip of the time as well: 18:30 has to survive being read, held as a date and
  // turned into a serial again.
  s.setValue(2, 1, s.value(2, 1));  // a date read from the file, written back over itself
  ASSERT_TRUE(book->save()) << book->lastError().toStdString();

  const QJsonObject cells = zbt::test::dumpWithOpenpyxl(path)[QStringLiteral("Fechas")].toObject()[QStringLiteral("cells")].toObject();
  EXPECT_EQ(cells[QStringLiteral("A1")].toArray()[1], QStringLiteral("2024-03-15T00:00:00"));
  EXPECT_EQ(cells[QStringLiteral("A2")].toArray()[1], QStringLiteral("2024-02-29T18:30:00"));
  EXPECT_EQ(cells[QStringLiteral("B1")].toArray()[1], QStringLiteral("2025-01-02T00:00:00"));
  auto again = Workbook::open(path);
  ASSERT_TRUE(again);
  // Written as a date without a time, it reads back as midnight UTC, because cells hold dates
  // together with a time.
  EXPECT_EQ(again->sheet(0)->value(1, 2), QVariant(utc(2025, 1, 2)));
}

TEST(Dates1900, TheDaysBeforeMarchShowAsTheSpreadsheetCountsThem) {
  // The whole part counts days and the fraction is the time: 60.75 is 18:00 and 0.5 is noon.
  // Weekdays follow the serial: day 1 shows as Sunday, and day 61, sixty days or eight weeks and
  // four days later, as Thursday, which agrees with the real calendar from there on.
  struct Case { double serial; const char* code; const char* shown; };
  const Case cases[] = {
      {1, "dd/mm/yyyy", "01/01/1900"},
      {1, "dddd", "domingo"},  // the spreadsheet's own weekday for its day 1
      {59, "dd/mm/yyyy", "28/02/1900"},
      {60, "dd/mm/yyyy", "29/02/1900"},  // the day the 1900 system counts and the calendar lacks
      {60.75, "d-mmm-yy hh:mm", "29-feb-00 18:00"},
      {61, "dd/mm/yyyy", "01/03/1900"},
      {61, "dddd", "jueves"},
      {0.5, "hh:mm", "12:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatValue(c.serial, QString::fromLatin1(c.code)), QString::fromUtf8(c.shown)) << c.serial << " " << c.code;
  // These dates stand on both sides of the extra day. At six in the morning, 28 February becomes
  // 59.25 and 1 March 61.25, and each must return to the very same moment.
  for (const QDate& d : {QDate(1900, 1, 1), QDate(1900, 2, 28), QDate(1900, 3, 1), QDate(2024, 3, 15)}) {
    const QDateTime when(d, QTime(6, 0), Qt::UTC);
    EXPECT_EQ(dateFromSerial(serialFromDate(when)), when) << d.toString(Qt::ISODate).toStdString();
  }
  // The calendar has 59 days between these two dates but the serials differ by 60, because number
  // 60 is taken by the day the calendar lacks.
  EXPECT_DOUBLE_EQ(serialFromDate(utc(1900, 1, 1)), 1);
  EXPECT_DOUBLE_EQ(serialFromDate(utc(1900, 3, 1)), 61);
}

// Error values typed into cells and left by formulas; openpyxl writes the
// typed ones, the formula results are put into the part as a spreadsheet
// stores them.
const QString kErrors = QStringLiteral(R"py(
import sys, zipfile, openpyxl
path = sys.argv[1]
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Errores"
for ref, value in (("A1", "#N/A"), ("A2", "#DIV/0!"), ("A3", "#REF!")):
    ws[ref] = value
    ws[ref].data_type = "e"
ws["A5"] = "#N/A texto"
ws["B1"] = "=1/0"
ws["B2"] = "=NA()"
ws["C1"] = 7
wb.save(path)
with zipfile.ZipFile(path) as z:
    parts = {n: z.read(n) for n in z.namelist()}
sheet = parts["xl/worksheets/sheet1.xml"].decode()
sheet = sheet.replace('<c r="B1"><f>1/0</f><v></v></c>', '<c r="B1" t="e"><f>1/0</f><v>#DIV/0!</v></c>')
sheet = sheet.replace('<c r="B2"><f>NA()</f><v></v></c>', '<c r="B2" t="e"><f>NA()</f><v>#N/A</v></c>')
assert sheet.count('t="e"') == 5, sheet
parts["xl/worksheets/sheet1.xml"] = sheet.encode()
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    for n, b in parts.items():
        z.writestr(n, b)
)py");

TEST(ErrorValues, ReadAsTheirErrorNeverAsBlankOrText) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("errores.xlsx"));
  // The script itself insists on five cells marked as errors, three typed and two from formulas.
  // If openpyxl wrote its cells another way and the replacements found nothing, the test would
  // stop here instead of checking plain formulas.
  zbt::test::runPython(kErrors, {path});
  QString error;
  auto book = Workbook::open(path, &error);
  ASSERT_TRUE(book) << error.toStdString();
  Sheet& s = *book->sheet(0);
  struct Case { const char* ref; CellType type; QVariant value; const char* formula; };
  // A5 begins like an error but is ordinary text, and A4 does not exist in the file: neither may
  // be taken for an error. B1 and B2 have to give their formula as well as the error it left.
  const Case cases[] = {
      {"A1", CellType::Error, QStringLiteral("#N/A"), ""},
      {"A2", CellType::Error, QStringLiteral("#DIV/0!"), ""},
      {"A3", CellType::Error, QStringLiteral("#REF!"), ""},
      {"A4", CellType::Empty, QVariant(), ""},
      {"A5", CellType::Text, QStringLiteral("#N/A texto"), ""},
      {"B1", CellType::Error, QStringLiteral("#DIV/0!"), "1/0"},
      {"B2", CellType::Error, QStringLiteral("#N/A"), "NA()"},
      {"C1", CellType::Number, 7.0, ""},
  };
  for (const Case& c : cases) {
    const QString ref = QString::fromLatin1(c.ref);
    const Cell& cell = s.cellAt(ref);
    EXPECT_EQ(cell.type, c.type) << c.ref;
    EXPECT_EQ(cell.value, c.value) << c.ref;
    EXPECT_EQ(cell.formula, QString::fromLatin1(c.formula)) << c.ref;
    // An error shows its own name, and the empty cell, whose variant turns into an empty string,
    // shows nothing.
    EXPECT_EQ(s.textAt(ref), c.value.toString()) << c.ref;
  }
  // A4 is missing, but A5 stretches the range to row 5 and C1 stretches it to the third column.
  EXPECT_EQ(s.usedRange(), (UsedRange{1, 5, 1, 3}));

  // A change elsewhere in their rows leaves them errors in the file.
  s.setValue(1, 3, 8);
  // C2 is a new cell in a row that holds a typed error and a formula error, while C1 above
  // replaces a number. Both force their rows to be rewritten around the errors.
  s.setValue(2, 3, 9);
  ASSERT_TRUE(book->save()) << book->lastError().toStdString();
  const QJsonObject cells = zbt::test::dumpWithOpenpyxl(path)[QStringLiteral("Errores")].toObject()[QStringLiteral("cells")].toObject();
  // The type letter shows that they are still error cells, not texts that merely look like one.
  for (const char* ref : {"A1", "A2", "A3"}) EXPECT_EQ(cells[QLatin1String(ref)].toArray()[0], QStringLiteral("e")) << ref;
  // The dump gives the formula instead of its result, so this proves the formula outlived the
  // rewriting of its row.
  EXPECT_EQ(cells[QStringLiteral("B1")].toArray()[1], QStringLiteral("=1/0"));
  EXPECT_EQ(cells[QStringLiteral("A2")].toArray()[1], QStringLiteral("#DIV/0!"));
  EXPECT_EQ(cells[QStringLiteral("C2")].toArray()[1], 9);
  EXPECT_EQ(cells[QStringLiteral("C1")].toArray()[1], 8);
}

TEST(ErrorValues, AnOpenDocumentSheetGivesItsFormulaErrorsAndEarlyDates) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("errores.ods"));
  // As the office suite writes them: an error left by a formula is marked
  // calcext:value-type="error" over a placeholder value and shows its text.
  zbt::test::runPython(QStringLiteral(R"py(
import sys, zipfile
cell = '<table:table-cell %s><text:p>%s</text:p></table:table-cell>'
rows = [
  cell % ('office:value-type="date" office:date-value="1900-01-01"', "01/01/1900") +
  cell % ('table:formula="of:=1/0" office:value-type="float" office:value="0" calcext:value-type="error"', "#DIV/0!"),
  '<table:table-cell table:number-columns-repeated="2"/>' +
  cell % ('table:formula="of:=NA()" office:value-type="string" office:string-value="" calcext:value-type="error"', "#N/A"),
  cell % ('office:value-type="date" office:date-value="1900-02-28"', "28/02/1900") +
  cell % ('office:value-type="float" office:value="0"', "0"),
]
body = "".join('<table:table-row>%s</table:table-row>' % r for r in rows)
content = ('<?xml version="1.0" encoding="UTF-8"?>'
  '<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"'
  ' xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"'
  ' xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" office:version="1.2">'
  '<office:body><office:spreadsheet>'
  '<table:table table:name="Vacia"><table:table-row><table:table-cell/></table:table-row></table:table>'
  '<table:table table:name="Errores"><table:table-row table:number-rows-repeated="2"><table:table-cell/></table:table-row>'
  + body + '</table:table></office:spreadsheet></office:body></office:document-content>')
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
    z.writestr("content.xml", content)
)py"), {path});
  QString error;
  auto book = Workbook::open(path, &error);
  ASSERT_TRUE(book) << error.toStdString();
  // The sheet is looked up by name because an empty one stands before it. Checking the pointer
  // first stops the test before the next line would use a null one.
  ASSERT_TRUE(book->findSheet(QStringLiteral("Errores")));
  const Sheet& s = *book->findSheet(QStringLiteral("Errores"));
  struct Case { const char* ref; CellType type; QVariant value; const char* shown; };
  // The positions come from the repeat counts: one empty row repeated twice puts the first data in
  // row 3, and one empty cell repeated twice puts the second error in C4. B3 and B5 both store the
  // value 0, and only the error mark tells them apart.
  const Case cases[] = {
      {"A3", CellType::Date, utc(1900, 1, 1), "01/01/1900"},
      {"B3", CellType::Error, QStringLiteral("#DIV/0!"), "#DIV/0!"},
      {"C4", CellType::Error, QStringLiteral("#N/A"), "#N/A"},
      {"A5", CellType::Date, utc(1900, 2, 28), "28/02/1900"},
      {"B5", CellType::Number, 0.0, "0"},
      {"B4", CellType::Empty, QVariant(), ""},
  };
  for (const Case& c : cases) {
    const QString ref = QString::fromLatin1(c.ref);
    EXPECT_EQ(s.cellAt(ref).type, c.type) << c.ref;
    EXPECT_EQ(s.cellAt(ref).value, c.value) << c.ref;
    EXPECT_EQ(s.textAt(ref), QString::fromLatin1(c.shown)) << c.ref;
  }
}

// Entries in the zip carry no leading slash, so a target of "/xl/workbook.xml" has to be matched
// with the entry "xl/workbook.xml" before any sheet can be found.
TEST(PackageLayout, AWorkbookNamedByItsAbsolutePartNameOpensItsSheets) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("absoluto.xlsx"));
  zbt::test::runPython(QStringLiteral(R"py(
import sys, zipfile, openpyxl
path = sys.argv[1]
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Primera"
ws["B2"] = "Hola"
ws["C3"] = 12.5
wb.create_sheet("Segunda")["A1"] = "Adios"
wb.save(path)
with zipfile.ZipFile(path) as z:
    parts = {n: z.read(n) for n in z.namelist()}
root = parts["_rels/.rels"].decode()
assert 'Target="xl/workbook.xml"' in root, root
parts["_rels/.rels"] = root.replace('Target="xl/workbook.xml"', 'Target="/xl/workbook.xml"').encode()
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    for n, b in parts.items():
        z.writestr(n, b)
)py"), {path});
  QString error;
  auto book = Workbook::open(path, &error);
  ASSERT_TRUE(book) << error.toStdString();
  // Both names prove that the workbook part was found, and the values below prove that its sheets
  // were reached from there.
  EXPECT_EQ(book->sheetNames(), (QStringList{"Primera", "Segunda"}));
  ASSERT_EQ(book->sheetCount(), 2);
  EXPECT_EQ(book->sheet(0)->value(2, 2), QVariant(QStringLiteral("Hola")));
  EXPECT_EQ(book->sheet(0)->value(3, 3), QVariant(12.5));
  EXPECT_EQ(book->sheet(1)->value(1, 1), QVariant(QStringLiteral("Adios")));

  // Changed in place, the package keeps its relations and opens again.
  book->sheet(1)->setValue(2, 1, QStringLiteral("otra"));
  // Saving has to find the sheet's part by the same route as opening did, and leave a package that
  // openpyxl can still follow from its root.
  ASSERT_TRUE(book->save()) << book->lastError().toStdString();
  const QJsonObject dumped = zbt::test::dumpWithOpenpyxl(path);
  EXPECT_EQ(dumped[QStringLiteral("Segunda")].toObject()[QStringLiteral("cells")].toObject()[QStringLiteral("A2")].toArray()[1],
            QStringLiteral("otra"));
}

}  // namespace
