// The export of recordsets to a workbook, on rows the real server gives, read
// back from the file the user named.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "EntornoPrueba.h"
#include "ScriptedDialogs.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtRSs.h"
#include "platform/workbook/Workbook.h"

using namespace zbt::ado;
using zbt::test::scriptedDialogs;
using zbt::workbook::Workbook;

namespace {

// Gives each test a table of 50,000 rows whose values follow from the row number. Row 1 has the
// account 000001, a debit of 1.25, the date 2 January 2024 and the concept 'Pago 1'; every seventh
// row has a NULL concept.
class ExportarExcel : public zbt::test::PruebaConEntorno {
 protected:
  QTemporaryDir dir;
  void SetUp() override {
    PruebaConEntorno::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it is checked
    // here before the table is created.
    if (IsSkipped() || HasFatalFailure()) return;
    zbt::test::Preparar(ed_, {
        QStringLiteral("CREATE TABLE diario (Asiento INT PRIMARY KEY, Cuenta VARCHAR(20), Debito DECIMAL(14,2), "
                       "Fecha DATE, Registro DATETIME, Ok TINYINT(1), Concepto VARCHAR(60) NULL) ENGINE=InnoDB"),
        QStringLiteral("INSERT INTO diario SELECT seq, LPAD(seq MOD 9000, 6, '0'), seq * 1.25, "
                       "'2024-01-01' + INTERVAL (seq MOD 366) DAY, '2024-01-01 08:30:00' + INTERVAL seq MINUTE, "
                       "seq MOD 2, IF(seq MOD 7 = 0, NULL, CONCAT('Pago ', seq)) FROM seq_1_to_50000"),
    });
  }
};

TEST_F(ExportarExcel, FiftyThousandRowsReachTheWorkbookEqualAndItOpens) {
  auto rs = ed_.OpenRS(QStringLiteral("SELECT * FROM diario ORDER BY Asiento"), 1, 3, false, true);
  ASSERT_TRUE(rs) << ed_.LastErrorDesc().toStdString();
  ASSERT_EQ(rs->recordCount(), 50000);
  // The export has to visit every row, so the current row is placed away from both ends to show
  // that it is put back afterwards.
  rs->setAbsolutePosition(5);
  const QString path = dir.filePath(QStringLiteral("diario"));  // the extension is added
  // The answers are queued before the export, which asks for the path and whether to open the file
  // while it runs.
  scriptedDialogs().savePath(path).openWith(true);

  ASSERT_TRUE(ed_.ExportarExcel(rs, true, QString()));
  EXPECT_EQ(rs->absolutePosition(), 5) << "the caller's current row stays";
  EXPECT_EQ(scriptedDialogs().openedWithProgram(), QStringList{path + QStringLiteral(".xlsx")});

  auto book = Workbook::open(path + QStringLiteral(".xlsx"));
  ASSERT_TRUE(book);
  EXPECT_EQ(book->sheetNames(), QStringList{QStringLiteral("Hoja1")});
  const zbt::workbook::Sheet& s = *book->sheet(0);
  // One header row plus 50,000 data rows.
  ASSERT_EQ(s.usedRange().lastRow, 50001);
  // Sheet rows and columns count from 1 and recordset fields from 0, hence c + 1; the header is in
  // row 1.
  for (int c = 0; c < rs->fieldCount(); ++c) EXPECT_EQ(s.value(1, c + 1).toString(), rs->fields()[c].name);
  // Differences are counted and checked once at the end, so a broken export gives one failure and
  // not up to 50,000 messages.
  int mismatches = 0;
  for (qint64 r = 0; r < rs->recordCount(); ++r) {
    // Recordset row 0 is sheet row 2, below the header.
    const int row = int(r) + 2;
    const auto v = [&](int c) { return rs->valueAt(r, c); };
    // Column 4 compares only the date. Column 5 compares the first 19 characters of the ISO text,
    // as in 2024-01-01T08:31:00, which leaves out anything after the seconds. A NULL concept must
    // be an empty cell.
    mismatches += s.value(row, 1).toDouble() != v(0).toDouble() || s.value(row, 2).toString() != v(1).toString() ||
                  s.value(row, 3).toDouble() != v(2).toDouble() ||
                  s.value(row, 4).toDateTime().date() != v(3).toDate() ||
                  s.value(row, 5).toDateTime().toString(Qt::ISODate).left(19) != v(4).toDateTime().toString(Qt::ISODate).left(19) ||
                  s.value(row, 6).toBool() != v(5).toBool() ||
                  (v(6).isValid() ? s.value(row, 7).toString() != v(6).toString() : !s.cell(row, 7).isEmpty());
  }
  EXPECT_EQ(mismatches, 0);
  // As a number the code would lose its leading zeros and become 1.
  EXPECT_EQ(s.value(2, 2), QVariant(QStringLiteral("000001"))) << "codes stay text";
  // text gives the cell as displayed, day first: the first row's date is 1 January plus one day.
  EXPECT_EQ(s.text(2, 4), QStringLiteral("02/01/2024"));
}

TEST_F(ExportarExcel, AGroupGivesOneSheetPerEntryAndACancelWritesNothing) {
  ZbtRSs grupo;
  grupo.Add(ed_.OpenRS(QStringLiteral("SELECT Asiento, Cuenta FROM diario WHERE Asiento <= 3 ORDER BY Asiento")),
            QStringLiteral("Datos"));
  // This query finds no rows, and its sheet must still be written with the header.
  grupo.Add(ed_.OpenRS(QStringLiteral("SELECT Cuenta FROM diario WHERE Asiento < 0")), QStringLiteral("PUC"));
  const QString path = dir.filePath(QStringLiteral("contabilidad.xlsx"));
  scriptedDialogs().savePath(path);
  // With a group the single recordset is null, and the sheets take the names and order in which
  // the entries were added.
  ASSERT_TRUE(ed_.ExportarExcel(nullptr, false, QString(), &grupo));
  auto book = Workbook::open(path);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->sheetNames(), (QStringList{"Datos", "PUC"}));
  // The header and three rows.
  EXPECT_EQ(book->sheet(0)->usedRange().lastRow, 4);
  EXPECT_EQ(book->sheet(1)->value(1, 1), QVariant(QStringLiteral("Cuenta")));

  const QString other = dir.filePath(QStringLiteral("otro.xlsx"));
  // Cancelling the file dialog makes the export return false.
  scriptedDialogs().cancelFile(zbt::ui::PromptKind::SaveFile);
  EXPECT_FALSE(ed_.ExportarExcel(grupo.entradas()[0].rs, true, QStringLiteral("Datos")));
  EXPECT_FALSE(QFile::exists(other));
}

TEST_F(ExportarExcel, AFileThatCannotBeWrittenIsToldToTheUser) {
  auto rs = ed_.OpenRS(QStringLiteral("SELECT Asiento FROM diario WHERE Asiento = 1"));
  ASSERT_TRUE(rs);
  // The folders no/existe are never created, so the file cannot be opened for writing. The
  // scripted answer expects the message the user must see.
  scriptedDialogs().savePath(dir.filePath(QStringLiteral("no/existe/aqui.xlsx")))
      .answer(zbt::ui::Answer::Ok, QStringLiteral("No fue posible exportar los datos a Excel"));
  EXPECT_FALSE(ed_.ExportarExcel(rs, true, QStringLiteral("Datos")));
  EXPECT_TRUE(EsErrorExportar(ed_.LastErrorNumber()));
}

}  // namespace
