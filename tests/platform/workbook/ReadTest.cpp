// Workbooks written by other programs read back with their sheets, used
// ranges, values, types and displayed texts.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <vector>
#include <xlsxwriter.h>

#include "PythonFixture.h"
#include "platform/workbook/Workbook.h"

using namespace zbt::workbook;

namespace {

// The value each listed cell reads as.
struct CellValue {
  // Both count from 1, so A1 is {1, 1}.
  int row, column;
  // An invalid QVariant stands for a cell that must read as empty.
  QVariant value;
};
// A mismatch is reported with its row and column and the loop goes on, so one run shows every
// wrong cell.
void expectValues(const Sheet& sheet, const std::vector<CellValue>& cells) {
  for (const CellValue& c : cells) EXPECT_EQ(sheet.value(c.row, c.column), c.value) << c.row << "," << c.column;
}

// The same layout in .xlsx (openpyxl) and .xls (xlwt): sheet "Resumen" used
// from C5 to F20, an empty sheet "Vacia".
const QString kLayout = QStringLiteral(R"(
import sys, datetime
kind, path = sys.argv[1], sys.argv[2]
rows = [(5, 3, "Codigo", None), (5, 4, "Fecha", None), (5, 5, "Monto", None), (5, 6, "Texto", None)]
for r in range(6, 21):
    rows += [(r, 3, "P%d" % r, None), (r, 4, datetime.datetime(2024, 3, r - 5), "dd/mm/yyyy"),
             (r, 5, 5678.25, "#,##0.00")]
rows += [(6, 3, "00123", "@"), (6, 6, "5.678,25", None), (7, 6, "AB'CD", None), (7, 3, 0.5, "0%"),
         (20, 5, -1234.5, "#,##0.00"), (8, 6, True, None), (9, 6, "0456", "quote")]
cells = {}
for r, c, v, f in rows:
    cells[(r, c)] = (v, f)
rows = [(r, c, v, f) for (r, c), (v, f) in sorted(cells.items())]
if kind == "xlsx":
    import openpyxl
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Resumen"
    for r, c, v, f in rows:
        cell = ws.cell(row=r, column=c, value=v)
        if f == "quote":
            cell.quotePrefix = True
        elif f:
            cell.number_format = f
    wb.create_sheet("Vacia")
    wb.save(path)
else:
    import xlwt
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Resumen")
    for r, c, v, f in rows:
        style = xlwt.easyxf(num_format_str=f) if f and f != "quote" else xlwt.Style.default_style
        ws.write(r - 1, c - 1, v, style)
    wb.add_sheet("Vacia")
    wb.save(path)
)");

// Runs each TEST_P once per file kind. The parameter serves twice, as the `kind` that picks the
// Python library and as the file extension, so it must be a value the layout script knows. The
// script gathers its cells in a dictionary, where a later entry replaces an earlier one at the
// same place: C6 is first "P6" and ends as "00123".
class ReadTest : public ::testing::TestWithParam<QString> {
 protected:
  // googletest builds a new fixture for each test, so each has its own directory, which outlives
  // the test body's locals and is removed with the fixture.
  QTemporaryDir dir;
  // Writes the layout anew on each call. If the script fails the path still comes back, with the
  // failure already recorded by runPython.
  QString make() {
    const QString path = dir.filePath(QStringLiteral("lectura.") + GetParam());
    zbt::test::runPython(kLayout, {GetParam(), path});
    return path;
  }
};

TEST_P(ReadTest, FindsSheetsWithoutRegardToCaseAndTheirUsedRange) {
  QString error;
  auto book = Workbook::open(make(), &error);
  // Stops the test here, since the lines below dereference the book; the reason from open goes
  // into the message.
  ASSERT_TRUE(book) << error.toStdString();
  EXPECT_EQ(book->sheetNames(), (QStringList{"Resumen", "Vacia"}));
  Sheet* resumen = book->findSheet(QStringLiteral("RESUMEN"));
  ASSERT_TRUE(resumen);
  EXPECT_EQ(resumen->name(), QStringLiteral("Resumen"));
  // The order is first row, last row, first column, last column: C5 to F20. Rows and columns
  // before the first written cell are not part of the range.
  EXPECT_EQ(resumen->usedRange(), (UsedRange{5, 20, 3, 6}));
  Sheet* empty = book->findSheet(QStringLiteral("vacia"));
  ASSERT_TRUE(empty);
  // A sheet with no cells reports A1 alone, not an empty or zero range, so a loop over the used
  // range visits one empty cell.
  EXPECT_EQ(empty->usedRange(), (UsedRange{1, 1, 1, 1}));
  // Only the whole name matches, letter case aside: "Resumen" is not accepted for a longer name
  // that begins with it.
  EXPECT_FALSE(book->findSheet(QStringLiteral("Resumen2")));
}

TEST_P(ReadTest, GivesEachCellItsValueAndType) {
  auto book = Workbook::open(make());
  ASSERT_TRUE(book);
  const Sheet& s = *book->findSheet(QStringLiteral("Resumen"));
  // The expected dates follow from the script, which gives row r the day r - 5 of March 2024: row
  // 6 holds the 1st and row 20 the 15th, both at midnight UTC.
  struct Case { const char* ref; CellType type; QVariant value; };
  const Case cases[] = {
      {"C5", CellType::Text, QStringLiteral("Codigo")},
      {"D6", CellType::Date, QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC)},
      {"D20", CellType::Date, QDateTime(QDate(2024, 3, 15), QTime(0, 0), Qt::UTC)},
      {"E6", CellType::Number, 5678.25},
      {"E20", CellType::Number, -1234.5},
      {"C6", CellType::Text, QStringLiteral("00123")},      // text that looks like a number
      {"F6", CellType::Text, QStringLiteral("5.678,25")},   // a typed amount kept as text
      {"F7", CellType::Text, QStringLiteral("AB'CD")},
      {"F9", CellType::Text, QStringLiteral("0456")},       // typed with a leading apostrophe
      {"A1", CellType::Empty, QVariant()},
  };
  for (const Case& c : cases) {
    // cellAt takes the letter-and-number reference and also answers for A1, which lies outside the
    // used range, with a cell of type Empty and an invalid value.
    const Cell& cell = s.cellAt(QString::fromLatin1(c.ref));
    EXPECT_EQ(cell.type, c.type) << c.ref;
    // The type is checked apart from the value because "00123" and "5.678,25" must stay text with
    // their zeros and separators, not turn into amounts.
    EXPECT_EQ(cell.value, c.value) << c.ref;
  }
}

// text() gives what the format displays, where value() gives what is stored: the date in D6 is a
// QDateTime as a value and "01/03/2024" as a text.
TEST_P(ReadTest, ShowsDatesAndTextsAsTheSpreadsheetDoes) {
  auto book = Workbook::open(make());
  ASSERT_TRUE(book);
  const Sheet& s = *book->findSheet(QStringLiteral("Resumen"));
  EXPECT_EQ(s.text(6, 4), QStringLiteral("01/03/2024"));
  EXPECT_EQ(s.text(6, 3), QStringLiteral("00123"));
  EXPECT_EQ(s.text(9, 6), QStringLiteral("0456"));
  // A cell that was never written shows an empty text.
  EXPECT_EQ(s.text(1, 1), QString());
}

// The second argument names each instance after its parameter, so a failure reads as .../xlsx or
// .../xls. googletest accepts only letters, digits and underscores in such a name, which a new
// kind must respect.
INSTANTIATE_TEST_SUITE_P(Kinds, ReadTest, ::testing::Values(QStringLiteral("xlsx"), QStringLiteral("xls")),
                         [](const auto& info) { return info.param.toStdString(); });

// Uses the .xlsx layout alone. Row 7 shows the override in the script: its code "P7" is replaced
// by 0.5 under "0%", which displays as 50%.
TEST(ReadXlsx, ShowsNumbersUnderTheirFormats) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("l.xlsx"));
  zbt::test::runPython(kLayout, {QStringLiteral("xlsx"), path});
  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  const Sheet& s = *book->sheet(0);
  EXPECT_EQ(s.text(6, 5), QStringLiteral("5,678.25"));
  EXPECT_EQ(s.text(20, 5), QStringLiteral("-1,234.50"));
  EXPECT_EQ(s.text(7, 3), QStringLiteral("50%"));
  // FreeXL gives .xls booleans as numbers; the .xlsx keeps them.
  EXPECT_EQ(s.cell(8, 6).type, CellType::Boolean);
  EXPECT_EQ(s.value(8, 6), QVariant(true));
}

// Characters XML cannot carry are stored as "_xHHHH_" (libxlsxwriter writes
// a carriage return so); they read back as the characters, as the
// spreadsheet reads them, and a text with no such escape keeps its letters.
TEST(ReadXlsx, EscapedCharactersReadBackAsTheCharacters) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("escapes.xlsx"));
  // Only the third case changes on reading: _x0041_ has four hexadecimal digits and 0x41 is the
  // letter A. In the fourth, _x12_ has just two, so it is no escape and stays as written.
  const struct {
    const char* written;
    const char* read;
  } casos[] = {{"Pago\r\nmarzo {X} [X]; -- 'q'", "Pago\r\nmarzo {X} [X]; -- 'q'"},
               {"a\tb\x01c", "a\tb\x01c"},
               {"x_x0041_y", "xAy"},
               {"plain _x12_ text", "plain _x12_ text"}};
  lxw_workbook* wb = workbook_new(path.toUtf8().constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Hoja");
  // libxlsxwriter counts rows and columns from 0 while Sheet counts from 1, hence the i + 1 and 1
  // when reading back.
  for (int i = 0; i < 4; ++i) worksheet_write_string(ws, lxw_row_t(i), 0, casos[i].written, nullptr);
  // The file is written only at this call, which also frees the workbook, so it must come before
  // open and `wb` may not be used after it.
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
  const auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(book->sheet(0)->value(i + 1, 1).toString().toStdString(), std::string(casos[i].read)) << i;
}

// Texts written inline, in the markup other writers use: a namespace
// prefix, rich runs, empty runs, quoted attributes with blanks, absolute
// references; the cells around them keep their own values.
TEST(ReadXlsx, InlineTextsReadWhateverTheirMarkup) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("inline.xlsx"));
  // The C++ string is raw, so \n, \' and \xe9 reach Python as escapes and are resolved there; the
  // sheet part then holds a real line break and an é.
  zbt::test::workbookWithSheetPart(path, QStringLiteral(R"py(
cells = ('<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>Pago\nmarzo {X} [X]; -- \'q\' "d"</x:t></x:is></x:c>'
         '<x:c r="B1" t="inlineStr"><x:is><x:r><x:t>uno </x:t></x:r><x:r><x:rPr><x:b/></x:rPr>'
         '<x:t xml:space="preserve"> dos</x:t></x:r></x:is></x:c>'
         "<x:c r='$C$1' t = 'inlineStr' s='0'><x:is><x:t/><x:t>despu\xe9s &lt;b&gt;&amp;</x:t></x:is></x:c>"
         '<x:c r="D1" t="inlineStr"><x:is><x:t/></x:is></x:c><x:c r="E1"><x:v>12.5</x:v></x:c></x:row>'
         '<x:row r="2"><x:c r="A2" t="n"><x:v>7</x:v></x:c><x:c r="B2" t="inlineStr"><x:is><x:t>@IDTRAN</x:t></x:is></x:c></x:row>')
sheet = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
         '<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
         '<x:cols><x:col min="1" max="2" width="12"/></x:cols><x:sheetData>' + cells + '</x:sheetData></x:worksheet>')
)py"));
  const auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  const Sheet& hoja = *book->sheet(0);
  // B1 joins its runs with their blanks kept, "uno " and " dos" giving two spaces in the middle.
  // C1 is found although its reference is $C$1 and blanks surround an equals sign, its empty first
  // <t/> adds nothing, and its entities are decoded. E1 has no type attribute and reads as a
  // number.
  expectValues(hoja, {{1, 1, QStringLiteral("Pago\nmarzo {X} [X]; -- 'q' \"d\"")},
                      {1, 2, QStringLiteral("uno  dos")},
                      {1, 3, QStringLiteral("después <b>&")},
                      {1, 4, QVariant()},
                      {1, 5, 12.5},
                      {2, 1, 7.0},
                      {2, 2, QStringLiteral("@IDTRAN")}});
  EXPECT_EQ(hoja.cell(1, 3).type, CellType::Text);
  // D1 is present in the markup but its only text is empty, so it must count as an empty cell and
  // not as a text of length zero.
  EXPECT_EQ(hoja.cell(1, 4).type, CellType::Empty);
}

// Inline texts read after the numbers of their rows go in among them in
// column order, also when the file writes a row's cells out of order; every
// cell is found where it is and each row gives its cells left to right.
TEST(ReadXlsx, InlineTextsGoAmongTheNumbersOfTheirRowInAnyOrder) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("mezcla.xlsx"));
  // The helpers s and n write an inline text and a number. Row 1 alternates them in order, row 2
  // is written C, B, A, E, and row 3 has a single text and no number to go among.
  zbt::test::workbookWithSheetPart(path, QStringLiteral(R"py(
def s(ref, text): return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, text)
def n(ref, v): return '<c r="%s"><v>%s</v></c>' % (ref, v)
cells = ('<row r="1">' + n("A1", 1) + s("B1", "b; --") + n("C1", 3) + s("D1", "{X}") + n("E1", 5) + s("F1", "[X]") + '</row>'
         '<row r="2">' + s("C2", "c") + n("B2", 2) + s("A2", "a") + s("E2", "e") + '</row>'
         '<row r="3">' + s("A3", "sola") + '</row>')
sheet = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
         '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>' + cells +
         '</sheetData></worksheet>')
)py"));
  const auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  const Sheet& hoja = *book->sheet(0);
  expectValues(hoja, {{1, 1, 1.0}, {1, 2, QStringLiteral("b; --")}, {1, 3, 3.0}, {1, 4, QStringLiteral("{X}")},
                      {1, 5, 5.0}, {1, 6, QStringLiteral("[X]")},  {2, 1, QStringLiteral("a")}, {2, 2, 2.0},
                      {2, 3, QStringLiteral("c")}, {2, 4, QVariant()}, {2, 5, QStringLiteral("e")},
                      {3, 1, QStringLiteral("sola")}});
  // The columns each row must list, in order. Row 2 has no 4 because D2 is never written, so
  // rows() gives only the cells present, even after D2 was looked up above.
  const std::vector<int> columnas[] = {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 5}, {1}};
  for (int r = 1; r <= 3; ++r) {
    std::vector<int> leidas;
    // Rows are keyed by their number from 1 and each entry's first is its column, so the order of
    // the loop itself is what the comparison checks.
    for (const auto& celda : hoja.rows().at(r)) leidas.push_back(celda.first);
    EXPECT_EQ(leidas, columnas[r - 1]) << r;
  }
}

TEST(ReadXlsx, FormulasGiveTheResultTheFileStored) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("f.xlsx"));
  lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Calculos");
  worksheet_write_number(ws, 0, 0, 2, nullptr);
  // libxlsxwriter calculates nothing: the last argument is the result stored beside the formula,
  // here 2 * 21 = 42, and it is what value() must return.
  worksheet_write_formula_num(ws, 0, 1, "=A1*21", nullptr, 42);
  worksheet_write_formula_str(ws, 0, 2, "=\"N\"&A1", nullptr, "N2");
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  const Sheet& s = *book->sheet(0);
  EXPECT_EQ(s.value(1, 2), QVariant(42.0));
  EXPECT_TRUE(s.cell(1, 2).isFormula);
  // The formula is kept without its leading equals sign, so code that writes it elsewhere has to
  // mind that.
  EXPECT_EQ(s.cell(1, 2).formula, QStringLiteral("A1*21"));
  EXPECT_EQ(s.value(1, 3), QVariant(QStringLiteral("N2")));
}

TEST(ReadCsv, NumbersBecomeNumbersAndTheRestText) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("datos.csv"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The quotes hold a comma that belongs to the name, so the second line has three fields and not
  // four, which the used range below confirms.
  file.write("Codigo,Cantidad,Nombre\n00123,12.5,\"Tornillo, 3/8\"\n");
  // Closing flushes the buffered bytes; the workbook is opened by path and would otherwise not
  // find them on disk.
  file.close();
  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  const Sheet& s = *book->sheet(0);
  EXPECT_EQ(s.usedRange(), (UsedRange{1, 2, 1, 3}));
  EXPECT_EQ(s.value(2, 2), QVariant(12.5));
  EXPECT_EQ(s.value(2, 3), QVariant(QStringLiteral("Tornillo, 3/8")));
  EXPECT_EQ(s.cell(1, 1).type, CellType::Text);
}

TEST(ReadOds, ReadsSheetsValuesAndDates) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("hoja.ods"));
  // A minimal OpenDocument spreadsheet, as any office suite writes it.
  zbt::test::runPython(QStringLiteral(R"(
import sys, zipfile
content = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 office:version="1.2"><office:body><office:spreadsheet>
<table:table table:name="Saldos">
<table:table-row table:number-rows-repeated="2"><table:table-cell/></table:table-row>
<table:table-row><table:table-cell table:number-columns-repeated="1"/>
<table:table-cell office:value-type="string"><text:p>Cuenta</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="2345.6"><text:p>2345,6</text:p></table:table-cell>
<table:table-cell office:value-type="date" office:date-value="2024-12-31"><text:p>31/12/2024</text:p></table:table-cell>
<table:table-cell table:formula="of:=[.C3]*2" office:value-type="float" office:value="4691.2"><text:p>4691,2</text:p></table:table-cell>
</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>'''
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
    z.writestr("content.xml", content)
    z.writestr("META-INF/manifest.xml", '''<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>''')
)"), {path});
  QString error;
  auto book = Workbook::open(path, &error);
  ASSERT_TRUE(book) << error.toStdString();
  EXPECT_EQ(book->kind(), FileKind::Ods);
  Sheet* s = book->findSheet(QStringLiteral("SALDOS"));
  ASSERT_TRUE(s);
  // Repeat counts move the cells: two repeated blank rows put the data in row 3, and one blank
  // cell before it puts "Cuenta" in column B. The blanks themselves stay out of the range, which
  // is B3 to E3.
  EXPECT_EQ(s->usedRange(), (UsedRange{3, 3, 2, 5}));
  // The number comes from the office:value attribute, not from the paragraph beside it, which
  // shows "2345,6" with a decimal comma.
  EXPECT_EQ(s->value(3, 3), QVariant(2345.6));
  EXPECT_EQ(s->cell(3, 4).type, CellType::Date);
  EXPECT_EQ(s->text(3, 4), QStringLiteral("31/12/2024"));
  EXPECT_EQ(s->value(3, 5), QVariant(4691.2));

  // Saved beside as an .xlsx: the OpenDocument formula leaves its result.
  s->setValue(1, 1, QStringLiteral("revisado"));
  ASSERT_TRUE(book->save());
  // The result is found through savedPath, since an .ods is not saved over itself but as another
  // file.
  const QJsonObject saved = zbt::test::dumpWithOpenpyxl(book->savedPath())[QStringLiteral("Saldos")].toObject();
  const QJsonObject cells = saved[QStringLiteral("cells")].toObject();
  // Index 1 of each entry is the value, after the type. openpyxl loads formulas as text beginning
  // with "=", so a plain number here proves the result was saved and not the formula.
  EXPECT_EQ(cells[QStringLiteral("E3")].toArray()[1], 4691.2);
  // The dump turns dates into ISO text, so the match shows that the cell was saved as a date and
  // not as its serial number.
  EXPECT_EQ(cells[QStringLiteral("D3")].toArray()[1], QStringLiteral("2024-12-31T00:00:00"));
  EXPECT_EQ(cells[QStringLiteral("A1")].toArray()[1], QStringLiteral("revisado"));
}

TEST(ReadErrors, AMissingOrDamagedFileIsRefusedWithAReason) {
  QTemporaryDir dir;
  QString error;
  EXPECT_FALSE(Workbook::open(dir.filePath(QStringLiteral("no.xlsx")), &error));
  EXPECT_FALSE(error.isEmpty());
  QFile broken(dir.filePath(QStringLiteral("roto.xlsx")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // Begins with the signature of a ZIP entry, as a real .xlsx does, but no archive follows, so a
  // look at the first bytes is not enough to refuse it.
  broken.write("PK\x03\x04 this is no workbook");
  broken.close();
  // Without this the reason left by the missing file would satisfy the last check.
  error.clear();
  EXPECT_FALSE(Workbook::open(broken.fileName(), &error));
  EXPECT_FALSE(error.isEmpty());
}

// Its time is a benchmark's (bench_workbook).
TEST(ReadLarge, AHundredThousandRowSheetReadsWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("grande.xlsx"));
  // openpyxl's write-only mode streams the appended rows instead of keeping them all in memory.
  // The script must still end within runPython's time limit.
  zbt::test::runPython(QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.Workbook(write_only=True)
ws = wb.create_sheet("Datos")
ws.append(["Codigo", "Cantidad", "Descripcion"])
for i in range(1, 100001):
    ws.append(["P%06d" % i, i * 0.5, "Articulo %d" % i])
wb.save(sys.argv[1])
)"), {path});
  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  const Sheet& s = *book->sheet(0);
  // One heading row and 100000 data rows make 100001. The last row holds i = 100000, so its code
  // is "P100000" and its quantity 100000 * 0.5 = 50000; checking it shows that reading did not
  // stop early.
  EXPECT_EQ(s.usedRange(), (UsedRange{1, 100001, 1, 3}));
  EXPECT_EQ(s.value(100001, 1), QVariant(QStringLiteral("P100000")));
  EXPECT_EQ(s.value(100001, 2), QVariant(50000.0));
}

}  // namespace
