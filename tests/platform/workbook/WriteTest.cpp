// New workbooks: what the program writes opens in openpyxl with the sheets,
// values and looks asked for; tables of rows read back equal.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "PythonFixture.h"
#include "platform/workbook/StreamWorkbook.h"
#include "platform/workbook/TableExport.h"
#include "platform/workbook/Workbook.h"

using namespace zbt::workbook;

namespace {

// The book is built through Workbook and judged by openpyxl, an independent reader, so an error
// shared by the program's own writer and reader cannot hide. The script reduces the file to one
// JSON object, and the expectations compare it key by key.
TEST(WriteNew, SheetsValuesAndLooksReachTheFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Salida 4501.xlsx"));
  Workbook book;
  Sheet* factura = book.addSheet(SheetPosition::Last, QStringLiteral("FACTURA"));
  Sheet* info = book.addSheet(SheetPosition::Last, QStringLiteral("Informacion Gral"));
  ASSERT_TRUE(factura && info);
  factura->setValue(1, 1, QStringLiteral("FACTURA COMERCIAL No. 4501"));
  factura->setFontSize(1, 1, 1, 1, 20);
  factura->setValue(3, 2, QStringLiteral("Cliente"));
  // Ranges go first row, first column, last row, last column: this one is B3:C3. C3 never gets a
  // value, so it also shows that a look on an empty cell is written.
  factura->setBold(3, 2, 3, 3);
  factura->setValue(4, 1, 1234.5);
  factura->setNumberFormat(4, 1, 4, 1, QStringLiteral("#,##0.00"));
  factura->setValue(4, 2, QDate(2024, 2, 29));
  factura->setValue(4, 3, QStringLiteral("texto largo que se parte"));
  factura->setWrap(4, 3, 4, 3, true);
  // The frame is the outline of A6:C6. In a single row each cell has a top and a bottom line, but
  // only A6 has the left one and only C6 the right one.
  factura->borderAround(6, 1, 6, 3);
  factura->setColumnWidth(3, 40);
  info->setValue(1, 1, QStringLiteral("oculta"));
  book.setSheetHidden(info, true);
  ASSERT_TRUE(book.saveAs(path)) << book.lastError().toStdString();

  // The path reaches the script as sys.argv[1]. The date is turned into text there because
  // json.dumps cannot write a datetime.
  const QByteArray report = zbt::test::runPython(QStringLiteral(R"(
import sys, json, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
f = wb["FACTURA"]
print(json.dumps({
  "order": wb.sheetnames, "hidden": wb["Informacion Gral"].sheet_state,
  "title": [f["A1"].value, f["A1"].font.sz], "bold": [f["B3"].font.b, f["C3"].font.b, f["A4"].font.b],
  "amount": [f["A4"].value, f["A4"].number_format], "date": f["B4"].value.isoformat(),
  "wrap": f["C4"].alignment.wrap_text, "width": f.column_dimensions["C"].width,
  "border": [f["A6"].border.left.style, f["A6"].border.top.style, f["B6"].border.bottom.style,
             f["B6"].border.left.style, f["C6"].border.right.style]}))
)"), {path});
  const QJsonObject r = QJsonDocument::fromJson(report).object();
  EXPECT_EQ(r["order"].toArray(), (QJsonArray{"FACTURA", "Informacion Gral"}));
  EXPECT_EQ(r["hidden"], QStringLiteral("hidden"));
  EXPECT_EQ(r["title"].toArray(), (QJsonArray{"FACTURA COMERCIAL No. 4501", 20}));
  EXPECT_EQ(r["bold"].toArray(), (QJsonArray{true, true, false}));
  EXPECT_EQ(r["amount"].toArray(), (QJsonArray{1234.5, "#,##0.00"}));
  // openpyxl reads a date cell as a datetime, so a plain date comes back with midnight attached.
  EXPECT_EQ(r["date"], QStringLiteral("2024-02-29T00:00:00"));
  EXPECT_EQ(r["wrap"], true);
  // The width is accepted within one unit: 39.3 would pass, 38.5 would not.
  EXPECT_NEAR(r["width"].toDouble(), 40, 1);
  // The null is B6's left side: a line there would mean that the frame was drawn around each cell
  // and not around the range.
  EXPECT_EQ(r["border"].toArray(), (QJsonArray{"thin", "thin", "thin", QJsonValue(), "thin"}));
}

TEST(WriteTables, FiftyThousandRowsReadBackEqual) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("export.xlsx"));
  constexpr int kRows = 50000;
  // The row source holds this counter by reference, so it has to outlive the writeTables call.
  int produced = 0;
  Table datos{QStringLiteral("Datos"),
              {{QStringLiteral("Codigo"), ColumnKind::Text, {}},
               {QStringLiteral("Valor"), ColumnKind::Number, {}},
               {QStringLiteral("Fecha"), ColumnKind::Date, {}},
               {QStringLiteral("Activo"), ColumnKind::Boolean, {}}},
              [&produced](QVariantList& row) {
                // The end is tested before counting, so exactly kRows rows come out and the call
                // after the last one leaves the row untouched.
                if (produced == kRows) return false;
                ++produced;
                // Row 1 is "000001", 0.25, 2024-01-02, false. The padding shows that a text column
                // keeps its leading zeros; the remainder by 366 keeps every date inside 2024, a
                // leap year.
                row = {QStringLiteral("%1").arg(produced, 6, 10, QChar(u'0')), produced * 0.25,
                       QDate(2024, 1, 1).addDays(produced % 366), produced % 2 == 0};
                if (produced == 7) row[1] = QVariant();  // a null leaves the cell empty
                return true;
              }};
  // A table with no row source at all: its sheet must still appear, with the heading alone.
  Table vacia{QStringLiteral("contribuyentes"), {{QStringLiteral("NumeroDocu"), ColumnKind::Text, {}}}, {}};
  QString error;
  ASSERT_TRUE(writeTables(path, {datos, vacia}, &error)) << error.toStdString();

  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->sheetNames(), (QStringList{"Datos", "contribuyentes"}));
  const Sheet& s = *book->sheet(0);
  // Here the order is first row, last row, first column, last column: the heading plus 50000 rows
  // end at row 50001.
  EXPECT_EQ(s.usedRange(), (UsedRange{1, kRows + 1, 1, 4}));
  EXPECT_EQ(s.value(1, 1), QVariant(QStringLiteral("Codigo")));
  EXPECT_TRUE(s.cell(1, 1).isEmpty() == false);
  // Bad rows are counted and checked once at the end, so a broken writer gives one number instead
  // of thousands of failure messages.
  int mismatches = 0;
  for (int i = 1; i <= kRows; ++i) {
    // The heading takes row 1, so record i sits in row i + 1.
    const int row = i + 1;
    // Record 7 would be 1.75, but its source row had a null there, so an invalid QVariant is
    // expected.
    const QVariant value = i == 7 ? QVariant() : QVariant(i * 0.25);
    mismatches += s.value(row, 1) != QVariant(QStringLiteral("%1").arg(i, 6, 10, QChar(u'0'))) ||
                  s.value(row, 2) != value ||
                  s.value(row, 3).toDateTime().date() != QDate(2024, 1, 1).addDays(i % 366) ||
                  s.value(row, 4) != QVariant(i % 2 == 0);
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(book->sheet(1)->usedRange(), (UsedRange{1, 1, 1, 1}));
  EXPECT_EQ(book->sheet(1)->value(1, 1), QVariant(QStringLiteral("NumeroDocu")));
}

// Rows written straight to the file: the typing rules of Sheet::setValue,
// a look per cell (a look alone on an empty cell still shows), a row above
// the last one refused, and a writer dropped before close() leaves no file.
TEST(WriteStream, RowsInOrderWithTheirLooks) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("flujo.xlsx"));
  {
    StreamWorkbook book(path);
    StreamSheet* a = book.addSheet(QStringLiteral("FACTURA"));
    StreamSheet* b = book.addSheet(QStringLiteral("Relacion de Mcia"));
    ASSERT_TRUE(a && b);
    CellStyle grande, negrita, borde;
    grande.fontSize = 20;
    negrita.bold = true;
    borde.borders = BorderTop | BorderLeft;
    EXPECT_TRUE(a->setValue(1, 1, QStringLiteral("FACTURA No. 'K-1' {X} [X]; --"), grande));
    // The leading apostrophe marks the value as text and is not stored: "0015" arrives with its
    // zeros. Column 3 is written before column 1, as order matters between rows, not within one.
    EXPECT_TRUE(a->setValue(2, 3, QStringLiteral("'0015"), negrita));
    EXPECT_TRUE(a->setValue(2, 1, QStringLiteral("dos\nlíneas")));
    EXPECT_TRUE(a->setValue(3, 1, QDate(2024, 2, 29)));
    EXPECT_TRUE(a->setValue(3, 2, 1234.5));
    EXPECT_TRUE(a->setValue(3, 3, QVariant(), borde));
    // An apostrophe with nothing after it is accepted and leaves D3 without a value.
    EXPECT_TRUE(a->setValue(3, 4, QStringLiteral("'")));
    EXPECT_TRUE(a->setValue(3, 5, QVariant()));
    EXPECT_FALSE(a->setValue(2, 5, QStringLiteral("tarde"))) << "row 2 is final once row 3 is written";
    // Row order is kept per sheet: this one starts at row 1 although the other has reached row 3.
    // The number is close to the largest a double holds, so it must not overflow or lose digits on
    // the way.
    EXPECT_TRUE(b->setValue(1, 1, 1e308));
    QString error;
    ASSERT_TRUE(book.close(&error)) << error.toStdString();
  }
  const QByteArray report = zbt::test::runPython(QStringLiteral(R"(
import sys, json, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
f = wb["FACTURA"]
print(json.dumps({
  "order": wb.sheetnames, "a1": [f["A1"].value, f["A1"].font.sz], "c2": [f["C2"].value, f["C2"].font.b],
  "a2": f["A2"].value, "a3": [f["A3"].value.isoformat(), f["A3"].number_format], "b3": f["B3"].value,
  "c3": [f["C3"].value, f["C3"].border.top.style, f["C3"].border.left.style, f["C3"].border.right.style],
  "rest": [f["D3"].value, f["E3"].value, f["E2"].value], "b": wb["Relacion de Mcia"]["A1"].value}))
)"), {path});
  const QJsonObject r = QJsonDocument::fromJson(report).object();
  EXPECT_EQ(r["order"].toArray(), (QJsonArray{"FACTURA", "Relacion de Mcia"}));
  EXPECT_EQ(r["a1"].toArray(), (QJsonArray{"FACTURA No. 'K-1' {X} [X]; --", 20}));
  EXPECT_EQ(r["c2"].toArray(), (QJsonArray{"0015", true}));
  EXPECT_EQ(r["a2"], QStringLiteral("dos\nlíneas"));
  // No format was asked for A3; the writer gives dates this one by itself.
  EXPECT_EQ(r["a3"].toArray(), (QJsonArray{"2024-02-29T00:00:00", "dd/mm/yyyy"}));
  EXPECT_EQ(r["b3"], 1234.5);
  EXPECT_EQ(r["c3"].toArray(), (QJsonArray{QJsonValue(), "thin", "thin", QJsonValue()}));
  // E2 is the refused write: it must leave no trace in the file, besides returning false.
  EXPECT_EQ(r["rest"].toArray(), (QJsonArray{QJsonValue(), QJsonValue(), QJsonValue()}));
  EXPECT_EQ(r["b"], 1e308);
  // Our own reader takes the texts written inline.
  const auto read = Workbook::open(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->sheet(0)->value(2, 3), QVariant(QStringLiteral("0015")));
  EXPECT_EQ(read->sheet(0)->value(2, 1), QVariant(QStringLiteral("dos\nlíneas")));

  const QString dropped = dir.filePath(QStringLiteral("abandonado.xlsx"));
  {
    StreamWorkbook book(dropped);
    book.addSheet(QStringLiteral("FACTURA"))->setValue(1, 1, QStringLiteral("nada"));
  }
  EXPECT_FALSE(QFile::exists(dropped));
}

}  // namespace
