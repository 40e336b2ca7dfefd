#include "platform/workbook/Readers.h"
#include "platform/workbook/XlsxWriter.h"

// Writes a whole workbook from the program's sheets: new workbooks, and
// workbooks read from a kind of file that cannot be changed in place.
namespace zbt::workbook::detail {
namespace {

CellStyle styleOf(const Sheet& sheet, int row, int column, const Cell& cell) {
  const auto found = sheet.styles().find({row, column});
  return lookOf(found == sheet.styles().end() ? CellStyle{} : found->second, cell);
}

void writeSheet(XlsxWriter& writer, lxw_worksheet* ws, const Sheet& sheet) {
  for (const auto& [column, width] : sheet.columnWidths())
    worksheet_set_column(ws, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr);
  for (const auto& [row, cells] : sheet.rows())
    for (const auto& [column, cell] : cells) writeCell(ws, row, column, cell, writer.format(styleOf(sheet, row, column, cell)));
  // Styled cells without a value (a border on an empty cell) still show.
  for (const auto& [at, style] : sheet.styles())
    if (sheet.cell(at.first, at.second).isEmpty() && !(style == CellStyle{}))
      worksheet_write_blank(ws, lxw_row_t(at.first - 1), lxw_col_t(at.second - 1), writer.format(style));
}

}  // namespace

bool writeWhole(const Workbook& book, const QString& path, QString& error) {
  XlsxWriter writer(path, false);
  if (!writer.isOpen()) return writer.close(error);
  // One sheet is active, and never a hidden one.
  int active = book.activeIndex();
  if (!book.sheet(active) || book.sheet(active)->hidden())
    for (active = 0; active < book.sheetCount() && book.sheet(active)->hidden(); ++active) {}
  for (int i = 0; i < book.sheetCount(); ++i) {
    const Sheet& sheet = *book.sheet(i);
    lxw_worksheet* ws = writer.addSheet(sheet.name());
    if (!ws) {
      error = QStringLiteral("No fue posible agregar la hoja %1").arg(sheet.name());
      return false;
    }
    writeSheet(writer, ws, sheet);
    if (sheet.hidden()) worksheet_hide(ws);
    else if (i == active) worksheet_activate(ws);
  }
  return writer.close(error);
}

}  // namespace zbt::workbook::detail
