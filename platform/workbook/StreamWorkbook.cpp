/*
 * Sheets handed out by addSheet() share the workbook's one writer, so the StreamWorkbook must
 * outlive them. Each sheet remembers the last row it accepted and refuses a row above it before
 * anything is written.
 */
#include "platform/workbook/StreamWorkbook.h"

#include "platform/workbook/Cell.h"
#include "platform/workbook/XlsxWriter.h"

namespace zbt::workbook {

bool StreamSheet::setValue(int row, int column, const QVariant& value, const CellStyle& style) {
  if (row < 1 || column < 1 || row < lastRow_) return false;
  // Moves on even when the value is empty and nothing gets written: after a null in row 5, row 4
  // is refused.
  lastRow_ = row;
  if (emptiesCell(value)) {
    if (!(style == CellStyle{})) detail::writeCell(sheet_, row, column, Cell{}, writer_.format(style));
    return true;
  }
  const Cell cell = typedCell(value);
  detail::writeCell(sheet_, row, column, cell, writer_.format(detail::lookOf(style, cell)));
  return true;
}

StreamWorkbook::StreamWorkbook(const QString& path) : writer_(std::make_unique<detail::XlsxWriter>(path, true)) {}

// Defined here, where XlsxWriter is a complete type, because unique_ptr needs that to delete it.
StreamWorkbook::~StreamWorkbook() = default;

bool StreamWorkbook::isOpen() const { return writer_ && writer_->isOpen(); }

StreamSheet* StreamWorkbook::addSheet(const QString& name) {
  lxw_worksheet* sheet = writer_ ? writer_->addSheet(name) : nullptr;
  if (!sheet) return nullptr;
  sheets_.push_back(std::unique_ptr<StreamSheet>(new StreamSheet(*writer_, sheet, name)));
  return sheets_.back().get();
}

bool StreamWorkbook::close(QString* error) {
  QString why;
  const bool ok = writer_ && writer_->close(why);
  if (!ok && error) *error = why;
  return ok;
}

}  // namespace zbt::workbook
