/*
 * Builds one xlsx workbook through libxlsxwriter, from opening the file to writing it out. Sheets
 * and formats are handed out as pointers the library owns, so they last only until the workbook is
 * closed. book_ is the state the methods share: while it is null, no sheet or format is given and
 * close reports an error. Callers turn a cell's style into a look with lookOf, the look into a
 * format, and pass that to writeCell.
 */
#include "platform/workbook/XlsxWriter.h"

#include <QFile>

#include "platform/workbook/NumberFormat.h"

namespace zbt::workbook::detail {

XlsxWriter::XlsxWriter(const QString& path, bool constantMemory) : path_(path) {
  lxw_workbook_options options{};
  // In constant memory mode the library flushes a row once a later one begins, so cells must then
  // be written in row order.
  options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
  options.use_zip64 = LXW_TRUE;
  book_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
}

XlsxWriter::~XlsxWriter() {
  // A writer left without close() still frees what the library holds; the
  // half-written file is removed.
  if (book_) {
    // Closing is what writes the file, so the removal has to come after it.
    workbook_close(book_);
    QFile::remove(path_);
  }
}

lxw_worksheet* XlsxWriter::addSheet(const QString& name) {
  return book_ ? workbook_add_worksheet(book_, name.toUtf8().constData()) : nullptr;
}

lxw_format* XlsxWriter::format(const CellStyle& style) {
  if (style == CellStyle{} || !book_) return nullptr;
  // The number format goes in last, so a "|" or "%1" inside it cannot be mixed up with the other
  // fields. Bold, size 11 and "0.00" give "1|11|0|0|0.00".
  const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                          .arg(style.bold).arg(style.fontSize).arg(style.wrap).arg(style.borders).arg(style.numberFormat);
  if (lxw_format* known = formats_.value(key)) return known;
  lxw_format* f = workbook_add_format(book_);
  if (style.bold) format_set_bold(f);
  if (style.fontSize > 0) format_set_font_size(f, style.fontSize);
  if (style.wrap) format_set_text_wrap(f);
  if (style.borders & BorderTop) format_set_top(f, LXW_BORDER_THIN);
  if (style.borders & BorderBottom) format_set_bottom(f, LXW_BORDER_THIN);
  if (style.borders & BorderLeft) format_set_left(f, LXW_BORDER_THIN);
  if (style.borders & BorderRight) format_set_right(f, LXW_BORDER_THIN);
  if (!style.numberFormat.isEmpty() && style.numberFormat.compare(QLatin1String("General"), Qt::CaseInsensitive) != 0)
    format_set_num_format(f, style.numberFormat.toUtf8().constData());
  // The workbook frees these formats when it closes; the test of book_ above keeps stale pointers
  // from being handed out afterwards.
  formats_.insert(key, f);
  return f;
}

bool XlsxWriter::close(QString& error) {
  if (!book_) {
    error = QStringLiteral("No fue posible crear el libro %1").arg(path_);
    return false;
  }
  // The library frees the workbook even when saving fails, so book_ is cleared whatever the result
  // and the destructor does not close it twice.
  const lxw_error result = workbook_close(book_);
  book_ = nullptr;
  if (result == LXW_NO_ERROR) return true;
  error = QStringLiteral("No fue posible guardar el libro %1: %2").arg(path_, QString::fromUtf8(lxw_strerror(result)));
  return false;
}

void writeCell(lxw_worksheet* ws, int row, int column, const Cell& cell, lxw_format* f) {
  // The library counts from 0: row 3, column 2 (B3) becomes 2, 1.
  const lxw_row_t r = lxw_row_t(row - 1);
  const lxw_col_t c = lxw_col_t(column - 1);
  if (cell.isFormula && !cell.formula.isEmpty()) {
    const QByteArray formula = (u'=' + cell.formula).toUtf8();
    // The library does not calculate, so the known result is stored beside the formula, as a
    // number or as the displayed text.
    if (cell.type == CellType::Number || cell.type == CellType::Date)
      worksheet_write_formula_num(ws, r, c, formula.constData(), f,
                                  cell.type == CellType::Date ? cell.serial : cell.value.toDouble());
    else
      worksheet_write_formula_str(ws, r, c, formula.constData(), f, displayText(cell).toUtf8().constData());
    return;
  }
  switch (cell.type) {
    case CellType::Number: worksheet_write_number(ws, r, c, cell.value.toDouble(), f); break;
    case CellType::Date: worksheet_write_number(ws, r, c, cell.serial, f); break;
    case CellType::Boolean: worksheet_write_boolean(ws, r, c, cell.value.toBool(), f); break;
    case CellType::Text:
    case CellType::Error: worksheet_write_string(ws, r, c, cell.value.toString().toUtf8().constData(), f); break;
    // Without a format the library skips a blank cell.
    case CellType::Empty: worksheet_write_blank(ws, r, c, f); break;
  }
}

CellStyle lookOf(CellStyle style, const Cell& cell) {
  // The cell's format is taken before "General" is cleared, so a "General" coming from the cell is
  // dropped too and the look can equal the default one.
  if (style.numberFormat.isEmpty() && !cell.isEmpty()) style.numberFormat = cell.numberFormat;
  if (style.numberFormat.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) style.numberFormat.clear();
  return style;
}

}  // namespace zbt::workbook::detail
