#pragma once
// A thin owner of one libxlsxwriter workbook: opens the file, hands out
// worksheets and keeps one format per distinct look, so the writers above it
// only say what a cell looks like.
#include <QHash>
#include <QString>
#include <xlsxwriter.h>

#include "platform/workbook/Cell.h"
#include "platform/workbook/CellStyle.h"

namespace zbt::workbook::detail {

class XlsxWriter {
 public:
  XlsxWriter(const QString& path, bool constantMemory);
  ~XlsxWriter();
  XlsxWriter(const XlsxWriter&) = delete;
  XlsxWriter& operator=(const XlsxWriter&) = delete;

  bool isOpen() const { return book_ != nullptr; }
  lxw_worksheet* addSheet(const QString& name);
  // nullptr for the default look.
  lxw_format* format(const CellStyle& style);
  // Writes the file; false with the library's reason in error.
  bool close(QString& error);

 private:
  lxw_workbook* book_ = nullptr;
  QString path_;
  QHash<QString, lxw_format*> formats_;
};

// Writes one cell of the program's model (row and column from 1).
void writeCell(lxw_worksheet* ws, int row, int column, const Cell& cell, lxw_format* f);
// The look a cell is written with: the look asked for, taking the cell's own
// number format where the look names none.
CellStyle lookOf(CellStyle style, const Cell& cell);

}  // namespace zbt::workbook::detail
