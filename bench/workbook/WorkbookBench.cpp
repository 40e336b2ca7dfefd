// Figures of the workbook layer on large sheets: writing a table of rows,
// reading it back, and changing cells of it in place.
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/workbook/TableExport.h"
#include "platform/workbook/Workbook.h"

using namespace zbt::workbook;

int main() {
  constexpr int kRows = 100000;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("grande.xlsx"));
  // The row source captures this counter by reference, so it serves as both row number and end
  // test: once it reaches kRows the source yields nothing more.
  int produced = 0;
  Table table{QStringLiteral("Datos"),
              {{QStringLiteral("Codigo"), ColumnKind::Text, {}},
               {QStringLiteral("Descripcion"), ColumnKind::Text, {}},
               {QStringLiteral("Cantidad"), ColumnKind::Number, {}},
               {QStringLiteral("Valor"), ColumnKind::Number, QStringLiteral("#,##0.00")},
               {QStringLiteral("Fecha"), ColumnKind::Date, {}}},
              [&produced](QVariantList& row) {
                if (produced == kRows) return false;
                ++produced;
                // Row 1 is P000001 with 1, 1.25 and 2024-01-02. The quantity falls to 0 at each
                // 97th row and the date returns to 2024-01-01 at each 365th.
                row = {QStringLiteral("P%1").arg(produced, 6, 10, QChar(u'0')), QStringLiteral("Articulo %1").arg(produced),
                       produced % 97, produced * 1.25, QDate(2024, 1, 1).addDays(produced % 365)};
                return true;
              }};
  QElapsedTimer timer;
  timer.start();
  if (!writeTables(path, {table})) return 1;
  const qint64 writeMs = timer.restart();
  auto book = Workbook::open(path);
  // The header row plus kRows gives 100001; a different last row ends the run before any figure is
  // printed.
  if (!book || book->sheet(0)->usedRange().lastRow != kRows + 1) return 1;
  const qint64 readMs = timer.restart();
  // Rows 2 to 1001 make 1000 cells and leave the header alone; column 6 lies just past the table's
  // five. These edits count in the save figure, as the timer was restarted before them.
  for (int r = 2; r < 1002; ++r) book->sheet(0)->setValue(r, 6, QStringLiteral("revisado"));
  if (!book->save()) return 1;
  const qint64 saveMs = timer.elapsed();
  std::printf("workbook_write_100000_rows: %lld ms\n", static_cast<long long>(writeMs));
  std::printf("workbook_read_100000_rows: %lld ms\n", static_cast<long long>(readMs));
  std::printf("workbook_change_in_place_1000_cells_of_100000_rows: %lld ms\n", static_cast<long long>(saveMs));
  return 0;
}
