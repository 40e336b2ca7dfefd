#pragma once
// Tables of rows to a new workbook: one sheet per table, the column names in
// the first row (bold), one row per record below. This is what the data
// environment's export to a workbook writes; rows are pulled one at a time
// and written straight to the file, so large tables take little memory.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace zbt::workbook {

enum class ColumnKind { Text, Number, Date, Boolean };

struct TableColumn {
  QString name;
  ColumnKind kind = ColumnKind::Text;
  QString numberFormat;  // empty: "dd/mm/yyyy" for dates, the general format otherwise
};

struct Table {
  QString sheetName;
  QList<TableColumn> columns;
  // Fills the next row (one value per column; null for an empty cell) and
  // answers true, or answers false after the last row.
  std::function<bool(QVariantList& row)> nextRow;
};

// false with the reason in error when the file cannot be written.
bool writeTables(const QString& path, const QList<Table>& tables, QString* error = nullptr);

}  // namespace zbt::workbook
