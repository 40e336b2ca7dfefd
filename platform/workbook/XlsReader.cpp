/*
 * Copies the sheets of an .xls file into the book cell by cell. readXls owns the FreeXL handle and
 * appends one sheet at a time, readSheet selects that sheet on the handle and walks its grid, and
 * toCell converts each value. A failure to open, count, name or select stops the read with the
 * sheets added so far still in the book, so the caller has to discard it.
 */
#include <QFile>
#include <QTimeZone>
#include <freexl.h>

#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Readers.h"

// Legacy .xls workbooks are read whole through FreeXL. FreeXL gives values
// and types but no number formats: numbers show in the general format and
// dates as "dd/mm/yyyy".
namespace zbt::workbook::detail {
namespace {

Cell dateCell(const QDateTime& when, const QString& format) {
  Cell c;
  c.type = CellType::Date;
  c.value = when;
  c.serial = serialFromDate(when);
  c.numberFormat = format;
  return c;
}

Cell toCell(const FreeXL_CellValue& v) {
  Cell c;
  c.numberFormat = QStringLiteral("General");
  // The value is a union, so text_value is read only for the types from FREEXL_CELL_TEXT up, which
  // hold strings, dates and times included. For a number it would be a meaningless pointer.
  const QString t = v.type >= FREEXL_CELL_TEXT ? QString::fromUtf8(v.value.text_value) : QString();
  switch (v.type) {
    case FREEXL_CELL_INT: c.type = CellType::Number; c.value = double(v.value.int_value); break;
    case FREEXL_CELL_DOUBLE: c.type = CellType::Number; c.value = v.value.double_value; break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: c.type = CellType::Text; c.value = t; break;
    case FREEXL_CELL_DATE:
      return dateCell(QDateTime(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")), QTime(0, 0), Qt::UTC),
                      builtinFormatCode(14));
    case FREEXL_CELL_DATETIME:
      // "2024-03-05 14:30:00" splits into its first 10 characters for the date and those from
      // index 11 for the time, skipping the separator.
      return dateCell(QDateTime(QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")),
                                QTime::fromString(t.mid(11), QStringLiteral("HH:mm:ss")), Qt::UTC),
                      builtinFormatCode(22));
    case FREEXL_CELL_TIME:
      // A time without a date is put on 1899-12-30, day zero of the 1900 system's serials, so that
      // only the fraction of a day counts: noon is 0.5.
      return dateCell(QDateTime(QDate(1899, 12, 30), QTime::fromString(t, QStringLiteral("HH:mm:ss")), Qt::UTC),
                      builtinFormatCode(21));
    default: break;
  }
  return c;
}

bool readSheet(const void* handle, unsigned short index, Sheet& sheet) {
  unsigned int rows = 0;
  unsigned short columns = 0;
  // Dimensions and cell values come from the handle's active worksheet, so the selection must come
  // first.
  if (freexl_select_active_worksheet(handle, index) != FREEXL_OK ||
      freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
    return false;
  for (unsigned int r = 0; r < rows; ++r)
    for (unsigned short c = 0; c < columns; ++c) {
      FreeXL_CellValue value;
      // A cell that cannot be read is left out, and the rest of the sheet still loads.
      if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK) continue;
      sheet.load(int(r) + 1, int(c) + 1, toCell(value));
    }
  return true;
}

}  // namespace

bool readXls(Workbook& book, const QString& path, QString& error) {
  const void* handle = nullptr;
  const int opened = freexl_open(QFile::encodeName(path).constData(), &handle);
  bool ok = opened == FREEXL_OK;
  unsigned int count = 0;
  ok = ok && freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK;
  for (unsigned int i = 0; ok && i < count; ++i) {
    const char* name = nullptr;
    ok = freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) == FREEXL_OK &&
         readSheet(handle, static_cast<unsigned short>(i), book.appendLoaded(QString::fromUtf8(name)));
  }
  // Reached on success and failure alike, so the handle is released whichever step stopped the
  // read.
  if (handle) freexl_close(handle);
  if (!ok) error = QStringLiteral("No fue posible leer el libro %1 (formato Excel 97-2003)").arg(path);
  return ok;
}

}  // namespace zbt::workbook::detail
