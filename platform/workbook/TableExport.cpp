/*
 * Streams tables into one new workbook. writeTables opens the writer and takes the tables in turn,
 * writeTable writes the header and then pulls records through nextRow, and writeValue turns each
 * value into a cell by its column's kind. Rows go out in ascending order, as the constant-memory
 * mode needs. After a failure the remaining tables are skipped.
 */
#include "platform/workbook/TableExport.h"

#include <QDateTime>
#include <QTimeZone>

#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/XlsxWriter.h"

namespace zbt::workbook {
namespace {

using detail::XlsxWriter;

// A null leaves the cell out whatever the kind. A value that does not convert to a number is kept
// as text without the column's format, while an invalid date writes nothing.
void writeValue(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const QVariant& v, ColumnKind kind, lxw_format* f) {
  if (v.isNull()) return;
  switch (kind) {
    case ColumnKind::Number: {
      bool ok = false;
      const double d = v.toDouble(&ok);
      if (ok) worksheet_write_number(ws, r, c, d, f);
      else worksheet_write_string(ws, r, c, v.toString().toUtf8().constData(), nullptr);
      return;
    }
    case ColumnKind::Date: {
      // The clock time is kept and only relabelled as UTC, so 18:00 local time stays 18:00 in the
      // sheet.
      const QDateTime when = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0), Qt::UTC)
                                                           : v.toDateTime();
      if (when.isValid())
        worksheet_write_number(ws, r, c, serialFromDate(QDateTime(when.date(), when.time(), Qt::UTC)), f);
      return;
    }
    case ColumnKind::Boolean: worksheet_write_boolean(ws, r, c, v.toBool(), f); return;
    case ColumnKind::Text: worksheet_write_string(ws, r, c, v.toString().toUtf8().constData(), f); return;
  }
}

bool writeTable(XlsxWriter& writer, const Table& table, QString& error) {
  lxw_worksheet* ws = writer.addSheet(table.sheetName);
  if (!ws) {
    error = QStringLiteral("No fue posible agregar la hoja %1").arg(table.sheetName);
    return false;
  }
  CellStyle header;
  header.bold = true;
  QList<lxw_format*> formats;
  for (qsizetype c = 0; c < table.columns.size(); ++c) {
    const TableColumn& column = table.columns[c];
    worksheet_write_string(ws, 0, lxw_col_t(c), column.name.toUtf8().constData(), writer.format(header));
    CellStyle look;
    look.numberFormat = column.numberFormat.isEmpty() && column.kind == ColumnKind::Date ? builtinFormatCode(14)
                                                                                          : column.numberFormat;
    formats << writer.format(look);
  }
  QVariantList row;
  // Without nextRow the sheet gets only its header. A short row leaves its last columns empty, and
  // values beyond the columns are ignored.
  for (lxw_row_t r = 1; table.nextRow && table.nextRow(row); ++r) {
    for (qsizetype c = 0; c < table.columns.size() && c < row.size(); ++c)
      writeValue(ws, r, lxw_col_t(c), row[c], table.columns[c].kind, formats[c]);
    row.clear();
  }
  return true;
}

}  // namespace

bool writeTables(const QString& path, const QList<Table>& tables, QString* error) {
  QString why;
  XlsxWriter writer(path, true);
  bool ok = writer.isOpen();
  for (const Table& table : tables)
    if (ok) ok = writeTable(writer, table, why);
  // close() stands first so that it also runs after a failure; with the operands swapped it would
  // be skipped.
  ok = writer.close(why) && ok;
  if (!ok && error) *error = why;
  return ok;
}

}  // namespace zbt::workbook
