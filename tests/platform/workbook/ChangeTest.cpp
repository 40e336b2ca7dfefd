// A workbook changed in place: what changed reads back changed, in this
// program and in openpyxl, and everything else stays as it was.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "PythonFixture.h"
#include "platform/vb/Currency.h"
#include "platform/workbook/CellAddress.h"
#include "platform/workbook/Workbook.h"

using namespace zbt::workbook;

namespace {

// Texts that reach the part's bytes as they are: blanks at the ends, lines,
// accents, the system's own markers, a control character XML cannot carry.
// G lies right of each row's cells; A4 sits among them.
const struct {
  int row, column;
  // The two differ only in the last row, where U+0001 is dropped on writing and "con" and
  // "control" end up joined.
  QString written, read;
} kTexts[] = {
    {2, 7, QStringLiteral("  dos espacios  "), QStringLiteral("  dos espacios  ")},
    {3, 7, QStringLiteral("línea uno\nlínea dos ñ €\n"), QStringLiteral("línea uno\nlínea dos ñ €\n")},
    {4, 7, QStringLiteral("{X} [X] ; -- \"citas\" 'x'"), QStringLiteral("{X} [X] ; -- \"citas\" 'x'")},
    {4, 1, QStringLiteral("Año\tcon\u0001control"), QStringLiteral("Año\tconcontrol")},
};

// Later expectations count on this layout: rows 2 to 12 hold codes, amounts and formatted numbers,
// C2 refers to B2, row 12 carries a merge, and the second sheet is the active one. "5.678,25" is
// written as text and has to stay text.
const QString kOriginal = QStringLiteral(R"py(
import sys, datetime, openpyxl
from openpyxl.styles import Font
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Datos"
ws["A1"] = "Codigo"; ws["A1"].font = Font(bold=True)
ws["B1"] = "Valor"
for r in range(2, 13):
    ws.cell(row=r, column=1, value="C%02d" % r)
    ws.cell(row=r, column=2, value=r * 1.5)
    ws.cell(row=r, column=4, value=r).number_format = "#,##0.00"
ws["C2"] = "=B2*2"
ws["B6"] = "borrar"
ws["E3"] = datetime.datetime(2024, 5, 17)
ws["E3"].number_format = "dd/mm/yyyy"
ws.merge_cells("A12:B12")
other = wb.create_sheet("Intacta")
for r in range(1, 6):
    other.cell(row=r, column=1, value="Texto %d" % r)
    other.cell(row=r, column=2, value=r / 3)
other["C1"] = "=SUM(B1:B5)"
other["D4"] = "5.678,25"
wb.active = 1
wb.save(sys.argv[1])
)py");

// Raw bytes of one part, read by python's zipfile.
QByteArray partBytes(const QString& path, const QString& part) {
  // Base64 carries the bytes unharmed through the script's printed output. The result is returned
  // still encoded, which is enough to compare two readings; a caller that looks inside the part
  // has to decode it first.
  return zbt::test::runPython(QStringLiteral("import sys, zipfile, base64\n"
                                             "print(base64.b64encode(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2])).decode())"),
                              {path, part});
}

// Gives each test its own freshly generated workbook in a temporary folder, so that changes saved
// by one test cannot reach another.
class ChangeInPlace : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Must stay declared after dir, because members are initialised in declaration order and this
  // path is built from that folder.
  QString path = dir.filePath(QStringLiteral("costeo.xlsx"));
  void SetUp() override { zbt::test::runPython(kOriginal, {path}); }
};

// Takes a picture of the workbook before the change, edits and saves it, then checks the result
// three ways: the bytes of its parts, what openpyxl reads, and what this program reads on opening
// it again.
TEST_F(ChangeInPlace, ChangedCellsAndRowsReadBackAndTheRestStaysEqual) {
  const QJsonObject before = zbt::test::dumpWithOpenpyxl(path);
  // These two parts must come through the save byte for byte, a stricter demand than equal cell
  // values, so they are captured before the workbook is opened.
  const QByteArray untouchedPart = partBytes(path, QStringLiteral("xl/worksheets/sheet2.xml"));
  const QByteArray stylesPart = partBytes(path, QStringLiteral("xl/styles.xml"));

  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  // The sheet is titled "Datos"; the lookup ignores case.
  Sheet* datos = book->findSheet(QStringLiteral("datos"));
  ASSERT_TRUE(datos);
  datos->setValue(2, 2, QVariant::fromValue(zbt::vb::Currency::fromString(QStringLiteral("99.5"))));
  datos->setValue(3, 1, QStringLiteral("Nuevo <&> 'texto'"));
  // A leading apostrophe marks the value as text and is not stored, so the cell holds 00777 with
  // its zeros.
  datos->setValue(5, 1, QStringLiteral("'00777"));
  // An empty variant clears the cell, which then has to be missing from the openpyxl dump.
  datos->setValue(6, 2, QVariant());
  // Row 13 lies past the last row of the file, so the row itself has to be created.
  datos->setValue(13, 6, true);
  for (const auto& t : kTexts) datos->setValue(t.row, t.column, t.written);
  // Runs after the writes, so their row numbers are those from before the deletion and the flag
  // put in F13 ends up in F11. Rows 8 and 9 may go because the only formula, C2, and the cell it
  // reads both lie above them; deleting row 1 would shift both, and is refused.
  ASSERT_TRUE(datos->deleteRows(8, 9));
  EXPECT_FALSE(datos->deleteRows(1, 1)) << "a formula below would lose its references";
  ASSERT_TRUE(book->save());
  EXPECT_EQ(book->savedPath(), path);

  // Every part's checksum holds and the rewritten sheet is stored deflated.
  EXPECT_EQ(zbt::test::runPython(QStringLiteral("import sys, zipfile\n"
                                                "z = zipfile.ZipFile(sys.argv[1])\n"
                                                "print(z.testzip(), z.getinfo('xl/worksheets/sheet1.xml').compress_type)"),
                                 {path})
                .trimmed(),
            QByteArray("None 8"));
  // Spreadsheets trim a text's blanks at its ends unless the element keeps them.
  const QByteArray datosPart = QByteArray::fromBase64(partBytes(path, QStringLiteral("xl/worksheets/sheet1.xml")));
  // The attribute appears only where blanks at the ends need it: the next text has blanks inside
  // but none at its ends, so its element is plain. Double quotes are escaped and apostrophes are
  // not.
  EXPECT_TRUE(datosPart.contains("<t xml:space=\"preserve\">  dos espacios  </t>"));
  EXPECT_TRUE(datosPart.contains("<t>{X} [X] ; -- &quot;citas&quot; 'x'</t>"));
  const QJsonObject after = zbt::test::dumpWithOpenpyxl(path);
  EXPECT_EQ(after[QStringLiteral("Intacta")], before[QStringLiteral("Intacta")]);
  EXPECT_EQ(partBytes(path, QStringLiteral("xl/worksheets/sheet2.xml")), untouchedPart);
  // None of the new values needs a cell style the workbook lacked, so the style table has no
  // reason to change.
  EXPECT_EQ(partBytes(path, QStringLiteral("xl/styles.xml")), stylesPart);

  // The changed sheet: the original with the changes applied, rows 10 to 13
  // moved up two places.
  QJsonObject expected = before[QStringLiteral("Datos")].toObject()[QStringLiteral("cells")].toObject();
  // An entry lists the type letter, the value, the number format and a flag that is false for the
  // cells written here. References are those from before the deletion, since the shift is applied
  // afterwards.
  auto set = [&expected](const QString& ref, const QJsonArray& cell) { expected[ref] = cell; };
  set("B2", {"n", 99.5, "General", false});
  set("A3", {"s", "Nuevo <&> 'texto'", "General", false});
  set("A5", {"s", "00777", "General", false});
  expected.remove("B6");
  set("F13", {"b", true, "General", false});
  // Overwrites A4, which already held a code, and adds the three texts in column G.
  for (const auto& t : kTexts) set(formatAddress(t.row, t.column), {"s", t.read, "General", false});
  // Built as a second object because changing keys while walking the first would disturb the
  // iteration. Splitting off one letter as the column works only because no column here goes past
  // Z.
  QJsonObject moved;
  for (auto it = expected.begin(); it != expected.end(); ++it) {
    const int row = it.key().mid(1).toInt();
    const QString column = it.key().left(1);
    if (row == 8 || row == 9) continue;
    // Rows above the deleted pair keep their key and those below lose two: D12 becomes D10, while
    // B7 stays B7.
    moved[row > 9 ? column + QString::number(row - 2) : it.key()] = it.value();
  }
  const QJsonObject datosAfter = after[QStringLiteral("Datos")].toObject();
  EXPECT_EQ(datosAfter[QStringLiteral("cells")].toObject(), moved);
  // The merge stood on row 12 and has to move with its cells.
  EXPECT_EQ(datosAfter[QStringLiteral("merged")].toArray(), (QJsonArray{"A10:B10"}));

  auto again = Workbook::open(path);
  ASSERT_TRUE(again);
  const Sheet& reread = *again->findSheet(QStringLiteral("Datos"));
  EXPECT_EQ(reread.value(2, 2), QVariant(99.5));
  // The formula text is held without its equals sign.
  EXPECT_EQ(reread.cell(2, 3).formula, QStringLiteral("B2*2"));
  EXPECT_EQ(reread.value(5, 1), QVariant(QStringLiteral("00777")));
  for (const auto& t : kTexts) EXPECT_EQ(reread.value(t.row, t.column), QVariant(t.read)) << t.row << ',' << t.column;
  // First and last row, then first and last column. Row 13 moved up to 11, and column 7 is the G
  // of the added texts.
  EXPECT_EQ(reread.usedRange(), (UsedRange{1, 11, 1, 7}));
}

TEST_F(ChangeInPlace, AddsRenamesAndHidesSheetsWhereTheCallerAsks) {
  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  // The position of the next sheet depends on this: the active sheet is "Intacta", the second one.
  ASSERT_EQ(book->activeIndex(), 1);
  // Lands between "Datos" and "Intacta". The sheet then added first pushes all of them along by
  // one, which gives the order checked after saving.
  ASSERT_TRUE(book->addSheet(SheetPosition::BeforeActive, QStringLiteral("Resumen")));
  ASSERT_TRUE(book->addSheet(SheetPosition::First, QStringLiteral("Primera")));
  Sheet* last = book->addSheet(SheetPosition::Last, QStringLiteral("Ultima"));
  ASSERT_TRUE(last);
  // A clash returns null and must add nothing, as the list of sheets read back later confirms.
  EXPECT_FALSE(book->addSheet(SheetPosition::Last, QStringLiteral("RESUMEN"))) << "names are unique without regard to case";
  last->setValue(1, 1, QStringLiteral("IDCATEGORIA"));
  // Given as a plain date, it needs a date format in the file too, or openpyxl would hand back a
  // bare number instead of 2025-01-31.
  last->setValue(2, 1, QDate(2025, 1, 31));
  last->setValue(2, 2, QStringLiteral("'0102.30"));
  // The pointer from addSheet goes on naming the same sheet through the refused addition and the
  // new name, and is used once more to hide it.
  ASSERT_TRUE(book->renameSheet(last, QStringLiteral("Categorias")));
  book->setSheetHidden(last, true);
  ASSERT_TRUE(book->save());

  QJsonObject after = zbt::test::dumpWithOpenpyxl(path);
  EXPECT_EQ(after[QStringLiteral("_order")].toArray(),
            (QJsonArray{"Primera", "Datos", "Resumen", "Intacta", "Categorias"}));
  const QJsonObject categorias = after[QStringLiteral("Categorias")].toObject();
  EXPECT_EQ(categorias[QStringLiteral("state")], QStringLiteral("hidden"));
  const QJsonObject cells = categorias[QStringLiteral("cells")].toObject();
  EXPECT_EQ(cells[QStringLiteral("A1")].toArray()[1], QStringLiteral("IDCATEGORIA"));
  EXPECT_EQ(cells[QStringLiteral("A2")].toArray()[1], QStringLiteral("2025-01-31T00:00:00"));
  EXPECT_EQ(cells[QStringLiteral("B2")].toArray()[1], QStringLiteral("0102.30"));

  // A second change of the same workbook finds the sheets the first one added.
  auto again = Workbook::open(path);
  ASSERT_TRUE(again);
  Sheet* resumen = again->findSheet(QStringLiteral("resumen"));
  ASSERT_TRUE(resumen);
  // Digits given as a string are stored as text even without the apostrophe, so "4501" comes back
  // as a string.
  resumen->setValue(1, 2, QStringLiteral("4501"));
  ASSERT_TRUE(again->save());
  after = zbt::test::dumpWithOpenpyxl(path);
  EXPECT_EQ(after[QStringLiteral("Resumen")].toObject()[QStringLiteral("cells")].toObject()[QStringLiteral("B1")].toArray()[1],
            QStringLiteral("4501"));
  // The sheet hidden in the first round is still hidden after the file was opened and saved again.
  EXPECT_TRUE(again->findSheet(QStringLiteral("Categorias"))->hidden());

  // A review sheet written again from scratch keeps nothing of the last run.
  auto third = Workbook::open(path);
  Sheet* review = third->findSheet(QStringLiteral("CATEGORIAS"));
  // Deleting every row also drops the formats of its cells: A2 held a date before and has to come
  // back below as plain "General" text, with A1 and B2 gone.
  review->deleteAllRows();
  review->setValue(2, 1, QStringLiteral("CT-9"));
  ASSERT_TRUE(third->save());
  after = zbt::test::dumpWithOpenpyxl(path);
  EXPECT_EQ(after[QStringLiteral("Categorias")].toObject()[QStringLiteral("cells")].toObject(),
            (QJsonObject{{"A2", QJsonArray{"s", "CT-9", "General", false}}}));
}

// An .xls cannot be changed in place, so saving writes all its sheets to a new .xlsx with the same
// base name and leaves the source file where it was.
TEST(ChangeXls, IsSavedWholeAsAnXlsxBesideIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("facturas.xls"));
  zbt::test::runPython(QStringLiteral(R"(
import sys, xlwt
wb = xlwt.Workbook()
ws = wb.add_sheet("EB4571")
ws.write(0, 0, "Codigo"); ws.write(1, 0, "P-1"); ws.write(1, 1, 12.5)
wb.save(sys.argv[1])
)"), {path});
  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  Sheet* summary = book->addSheet(SheetPosition::First, QStringLiteral("Resumen"));
  summary->setValue(1, 1, QStringLiteral("HOJA"));
  summary->setValue(2, 1, QStringLiteral("EB4571"));
  ASSERT_TRUE(book->save());
  // The path reported after saving is the new file's, so a caller that goes on with the workbook
  // must ask for it instead of reusing the path it opened.
  EXPECT_EQ(book->savedPath(), dir.filePath(QStringLiteral("facturas.xlsx")));
  EXPECT_TRUE(QFile::exists(path)) << "the original .xls is kept";
  const QJsonObject after = zbt::test::dumpWithOpenpyxl(book->savedPath());
  EXPECT_EQ(after[QStringLiteral("_order")].toArray(), (QJsonArray{"Resumen", "EB4571"}));
  const QJsonObject cells = after[QStringLiteral("EB4571")].toObject()[QStringLiteral("cells")].toObject();
  // The sheet was not touched, yet its number and its text must both survive the change of format.
  EXPECT_EQ(cells[QStringLiteral("B2")].toArray()[1], 12.5);
  EXPECT_EQ(cells[QStringLiteral("A2")].toArray()[1], QStringLiteral("P-1"));
}

TEST(ChangeErrors, AFileThatCannotBeWrittenIsReportedAndKept) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("solo.xlsx"));
  zbt::test::runPython(kOriginal, {path});
  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  book->sheet(0)->setValue(1, 1, QStringLiteral("x"));
  // The workbook is already open with a change pending when its path turns into a folder, so it is
  // the save that meets the obstacle, not the opening.
  QFile::remove(path);
  ASSERT_TRUE(QDir().mkdir(path)) << "a folder where the file was cannot be written as a workbook";
  // Failure is told by the return value together with a message; no exception is expected.
  EXPECT_FALSE(book->save());
  EXPECT_FALSE(book->lastError().isEmpty());
}

}  // namespace

namespace {

TEST(ChangeChartTabs, ChartSheetsKeepTheirPlaceWhenSheetsAreAdded) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("graficos.xlsx"));
  zbt::test::runPython(QStringLiteral(R"(
import sys, openpyxl
from openpyxl.chart import BarChart, Reference
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Datos"
for r in range(1, 5):
    ws.append([r, r * 10])
chart = BarChart()
chart.add_data(Reference(ws, min_col=2, min_row=1, max_row=4))
wb.create_chartsheet("Grafico").add_chart(chart)
wb.create_sheet("Otra")["A1"] = "x"
wb.save(sys.argv[1])
)"), {path});
  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  // The chart tab between these two is not listed, because only sheets with cells are offered to
  // callers.
  EXPECT_EQ(book->sheetNames(), (QStringList{"Datos", "Otra"}));
  // The last place is counted over all tabs of the file, the unlisted chart included. Placing it
  // by the two listed sheets alone could put it before "Otra" or move the chart.
  ASSERT_TRUE(book->addSheet(SheetPosition::Last, QStringLiteral("Nueva")));
  ASSERT_TRUE(book->save());
  // openpyxl's list of names includes chart sheets, so it shows the true order of the tabs.
  EXPECT_EQ(zbt::test::runPython(QStringLiteral("import sys, openpyxl\nprint(','.join(openpyxl.load_workbook(sys.argv[1]).sheetnames))"),
                                 {path}).trimmed(),
            QByteArray("Datos,Grafico,Otra,Nueva"));
}

}  // namespace

namespace {

// A formula filled down is stored once, in its first cell; the cells below
// borrow it. Overwriting that first cell leaves the others with their values.
TEST(ChangeSharedFormulas, OverwritingTheCellThatHoldsAFilledFormulaKeepsTheFileSound) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("costeo.xlsx"));
  // The script fragment swaps the sheet's data for hand-written XML, because the shared form is
  // needed exactly: B2 carries the formula and its range, while B3 and B4 carry only the group
  // number and their last results. C1 mixes decimal, hexadecimal and named references; its
  // "&amp;#65;" must come back as "&#65;" and not as "A".
  zbt::test::workbookWithSheetPart(path, QStringLiteral(R"py(
data = ('<sheetData>'
        '<row r="1"><c r="A1" t="inlineStr"><is><t>COSTOUS</t></is></c><c r="B1" t="inlineStr"><is><t>IVA</t></is></c>'
        '<c r="C1" t="inlineStr"><is><t>l&#237;nea &#xE9;&amp;&lt;&gt; &#128512; &amp;#65;</t></is></c></row>'
        '<row r="2"><c r="A2"><v>10</v></c><c r="B2"><f t="shared" ref="B2:B4" si="0">A2*0.19</f><v>1.9</v></c></row>'
        '<row r="3"><c r="A3"><v>20</v></c><c r="B3"><f t="shared" si="0"/><v>3.8</v></c></row>'
        '<row r="4"><c r="A4"><v>30</v></c><c r="B4"><f t="shared" si="0"/><v>5.7</v></c></row>'
        '</sheetData>')
start, end = text.index("<sheetData"), text.index("</sheetData>") + len("</sheetData>")
sheet = text[:start] + data + text[end:]
)py"), QStringLiteral("COSTEO"));
  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  Sheet* costeo = book->findSheet(QStringLiteral("Costeo"));
  // Inline texts come back with their character references decoded, once.
  EXPECT_EQ(costeo->value(1, 3).toString(), QString::fromUtf8("línea é&<> \U0001F600 &#65;"));
  // B3 has no formula text of its own, yet it must be recognised as a formula and give its stored
  // result.
  EXPECT_TRUE(costeo->cell(3, 2).isFormula);
  EXPECT_EQ(costeo->value(3, 2), QVariant(3.8));
  // Replaces the one cell that holds the text of the formula shared by B3 and B4.
  costeo->setValue(2, 2, 0.16);
  ASSERT_TRUE(book->save());
  const QJsonObject cells =
      zbt::test::dumpWithOpenpyxl(path)[QStringLiteral("COSTEO")].toObject()[QStringLiteral("cells")].toObject();
  EXPECT_EQ(cells[QStringLiteral("B2")].toArray()[1], 0.16);
  // The dump shows a formula as text starting with an equals sign, so a number here proves that B3
  // was saved as a plain value, no longer pointing to a formula that is gone.
  EXPECT_EQ(cells[QStringLiteral("B3")].toArray()[1], 3.8);
  EXPECT_EQ(cells[QStringLiteral("B4")].toArray()[1], 5.7);
}

}  // namespace

// The posting of a workbook writes back into every row of a large sheet:
// cells over existing ones, cells in rows the file never had (between its
// rows and past its end) and cells emptied. openpyxl must read exactly those
// changes, and the rows must stay in ascending order, which the spreadsheet
// demands of the file.
TEST(ChangeLarge, CellsWrittenAcrossThousandsOfRowsLandInTheirPlaces) {
  constexpr int kRows = 3000;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("grande.xlsx"));
  // The fragment is the body of a loop over r. Skipping the multiples of ten leaves 300 rows
  // missing between those the file has.
  zbt::test::rowsWorkbook(path, kRows, QStringLiteral(R"py(
    if r % 10 == 0:
        continue
    ws.cell(row=r, column=1, value="@ID")
    ws.cell(row=r, column=2, value=r)
    ws.cell(row=r, column=3, value="fila %d; -- {X} [X] 'q'" % r))py"));
  const QJsonObject before = zbt::test::dumpWithOpenpyxl(path);
  QJsonObject expected = before[QStringLiteral("datos")].toObject()[QStringLiteral("cells")].toObject();

  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  Sheet* datos = book->findSheet(QStringLiteral("datos"));
  ASSERT_TRUE(datos);
  // One pass changes the sheet and the expected cells together. It runs five rows past the end, so
  // that rows are appended as well as inserted.
  for (int r = 1; r <= kRows + 5; ++r) {
    const QString row = QString::number(r);
    if (r % 10 != 0 && r <= kRows) {
      datos->setValue(r, 1, QStringLiteral("'BN-%1").arg(r));
      expected[u'A' + row] = QJsonArray{"s", QStringLiteral("BN-%1").arg(r), "General", false};
    }
    if (r % 10 == 0 || r > kRows) {
      // A quarter of a whole number is exact in binary, so the values can be compared for equality
      // after the round trip through text.
      datos->setValue(r, 4, double(r) / 4);
      expected[u'D' + row] = QJsonArray{"n", double(r) / 4, "General", false};
    }
    // Some of these rows, such as 70 and 3003, never had a C cell: emptying it must do no harm and
    // must leave no cell behind. Removing the missing key from the expected set does nothing
    // either.
    if (r % 7 == 0) {
      datos->setValue(r, 3, QVariant());
      expected.remove(u'C' + row);
    }
  }
  ASSERT_TRUE(book->save());

  const QJsonObject after = zbt::test::dumpWithOpenpyxl(path);
  EXPECT_EQ(after[QStringLiteral("datos")].toObject()[QStringLiteral("cells")].toObject(), expected);
  const QByteArray order = zbt::test::runPython(QStringLiteral(
      "import sys, re, zipfile\n"
      "xml = zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()\n"
      "rows = [int(n) for n in re.findall(r'<row [^>]*?r=\"(\\d+)\"', xml)]\n"
      "print(rows == sorted(set(rows)), len(rows))"),
      {path});
  // Comparing with a sorted set catches duplicates as well as disorder. The count is kRows + 5
  // because each row ends with at least one cell: the new ones get D, the old ones keep A.
  EXPECT_EQ(order.trimmed(), QByteArray("True ") + QByteArray::number(kRows + 5));
}

// Cells written bottom to top and right to left, some twice and some between
// cells the row already had, land once each with the last value written.
TEST(ChangeLarge, CellsWrittenInAnyOrderLandOnceWithTheirLastValue) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("desorden.xlsx"));
  // Each row starts with only A and E, so the writes below have to put B to D between them,
  // replace E, and add F and G after it.
  zbt::test::rowsWorkbook(path, 200, QStringLiteral("    ws.cell(row=r, column=1, value='a%d' % r)\n"
                                                  "    ws.cell(row=r, column=5, value=r)"));
  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  Sheet* datos = book->findSheet(QStringLiteral("datos"));
  // Touches the multiples of three from 210 down to 3. Those above 200 are new rows, which arrive
  // in descending order.
  for (int r = 210; r >= 1; r -= 3)
    for (int c = 7; c >= 2; --c) datos->setValue(r, c, QStringLiteral("primero; -- {X}"));
  // Goes back over every other one of those rows, 3, 9, 15 up to 207. There C gets a second value
  // and F, just written, is emptied, so the last write has to win in both directions.
  for (int r = 3; r <= 210; r += 6) {
    datos->setValue(r, 3, QStringLiteral("'00%1").arg(r));
    datos->setValue(r, 6, QVariant());
  }
  ASSERT_TRUE(book->save());

  // The script works out on its own what each of the 210 rows should hold, then looks for repeated
  // cell references in the XML. At most three wrong cells are printed, to keep a failure readable.
  const QByteArray check = zbt::test::runPython(QStringLiteral(
      "import sys, re, zipfile, openpyxl\n"
      "xml = zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()\n"
      "refs = re.findall(r'<c r=\"([A-Z]+\\d+)\"', xml)\n"
      "ws = openpyxl.load_workbook(sys.argv[1])['datos']\n"
      "bad = []\n"
      "for r in range(1, 211):\n"
      "    written = (210 - r) % 3 == 0\n"
      "    again = r % 6 == 3\n"
      "    want = {1: 'a%d' % r if r <= 200 else None, 5: r if r <= 200 else None}\n"
      "    if written:\n"
      "        want.update({c: 'primero; -- {X}' for c in range(2, 8)})\n"
      "    if again:\n"
      "        want.update({3: '00%d' % r, 6: None})\n"
      "    for c in range(1, 8):\n"
      "        if ws.cell(row=r, column=c).value != want.get(c):\n"
      "            bad.append((r, c, ws.cell(row=r, column=c).value))\n"
      "print(len(refs) == len(set(refs)), bad[:3])\n"),
      {path});
  EXPECT_EQ(check.trimmed(), QByteArray("True []"));
}

// A sheet grown past several hundred kilobytes by written texts of every
// kind: plain, accented, multi-line, with markup and the system's own
// markers, with blanks at their ends and control characters (dropped), and
// numbers whole and not. The rewritten part, deflated in pieces, must be one
// sound entry, and openpyxl must read every cell as written.
TEST(ChangeLarge, ALargeRewrittenSheetReadsBackWhole) {
  constexpr int kRows = 4000;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("textos.xlsx"));
  zbt::test::rowsWorkbook(path, kRows, QStringLiteral(R"py(    ws.cell(row=r, column=1, value="fila %d" % r))py"));
  // The last literal is split after \x01 because a hexadecimal escape takes as many digits as
  // follow, and the c of "control" would be read as one.
  const QStringList texts = {QStringLiteral("Producto importado %1"), QStringLiteral("Año ñandú € %1"),
                             QStringLiteral("línea 1\nlínea %1"), QStringLiteral("<a> & \"b\" {X} [X]; -- 'q' %1"),
                             QStringLiteral("  blancos %1  "), QStringLiteral("con\x01" "control %1")};
  // Whole and fractional, negative, fifteen digits long, and with exponents far from zero: each
  // has to come back as exactly the same double.
  const double numbers[] = {12.0, 0.19, -3.0, 123456789012345.0, 2.5e-7, -1.5e300};
  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  Sheet* datos = book->findSheet(QStringLiteral("datos"));
  ASSERT_TRUE(datos);
  QJsonObject expected = zbt::test::dumpWithOpenpyxl(path)[QStringLiteral("datos")].toObject()[QStringLiteral("cells")].toObject();
  for (int r = 1; r <= kRows; ++r) {
    const QString row = QString::number(r);
    for (int k = 0; k < 4; ++k) {
      // Shifting by the column puts different texts side by side in a row and, over six rows, each
      // text in each of the columns B to E.
      const QString text = texts[(r + k) % texts.size()].arg(r);
      datos->setValue(r, 2 + k, text);
      // What is written keeps the control character, while what is expected has lost it.
      expected[QString(QChar(u'B' + k)) + row] = QJsonArray{"s", QString(text).remove(QChar(1)), "General", false};
    }
    const double number = numbers[r % std::size(numbers)];
    datos->setValue(r, 6, number);
    expected[u'F' + row] = QJsonArray{"n", number, "General", false};
  }
  ASSERT_TRUE(book->save());

  const QJsonObject after = zbt::test::dumpWithOpenpyxl(path)[QStringLiteral("datos")].toObject()[QStringLiteral("cells")].toObject();
  // Compares the sets of cells first, because the loop below walks only the expected ones and
  // would not notice an extra cell.
  EXPECT_EQ(after.keys(), expected.keys());
  int told = 0;
  // Differences are told one by one, five at most, since comparing the two whole objects would
  // print some 24000 cells. The count rises inside the condition, only when a cell differs.
  for (auto it = expected.begin(); it != expected.end() && told < 5; ++it)
    if (after[it.key()] != it.value() && ++told)
      ADD_FAILURE() << it.key().toStdString() << ": " << QJsonDocument(after[it.key()].toArray()).toJson(QJsonDocument::Compact).toStdString()
                    << " instead of " << QJsonDocument(it.value().toArray()).toJson(QJsonDocument::Compact).toStdString();
  const QByteArray sound = zbt::test::runPython(QStringLiteral(
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "print(z.testzip(), z.getinfo('xl/worksheets/sheet1.xml').file_size > 600000)"),
      {path});
  // The size is that of the uncompressed part. It makes sure the test still produces a sheet large
  // enough to be deflated in several pieces.
  EXPECT_EQ(sound.trimmed(), QByteArray("None True"));
}
