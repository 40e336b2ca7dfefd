#pragma once
// A new workbook written row by row straight into its file, for sheets too
// large to build in memory first. Each sheet takes its cells in ascending
// row order (within a row, in any column order): a row is final once a
// later row of that sheet is written, as the writer keeps only the current
// row (libxlsxwriter's constant-memory mode). Cells follow the typing rules
// of Sheet::setValue and carry their own look. A writer dropped without
// close() removes the file it had begun.
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/workbook/CellStyle.h"

struct lxw_worksheet;

namespace zbt::workbook {

namespace detail {
class XlsxWriter;
}

class StreamSheet {
 public:
  const QString& name() const { return name_; }
  // Writes the cell at row and column (from 1). A null value or an empty
  // text writes only the look, and nothing under the default look. False,
  // with nothing written, when the row lies above the last row written.
  bool setValue(int row, int column, const QVariant& value, const CellStyle& style = {});

 private:
  friend class StreamWorkbook;
  StreamSheet(detail::XlsxWriter& writer, lxw_worksheet* sheet, QString name)
      : writer_(writer), sheet_(sheet), name_(std::move(name)) {}

  detail::XlsxWriter& writer_;
  lxw_worksheet* sheet_;
  QString name_;
  int lastRow_ = 0;
};

class StreamWorkbook {
 public:
  explicit StreamWorkbook(const QString& path);
  ~StreamWorkbook();
  StreamWorkbook(const StreamWorkbook&) = delete;
  StreamWorkbook& operator=(const StreamWorkbook&) = delete;

  bool isOpen() const;
  // Sheets in tab order; nullptr when the file could not be begun or the
  // name is not one a sheet can take.
  StreamSheet* addSheet(const QString& name);
  // Finishes the file; false with the reason (in Spanish) in error.
  bool close(QString* error = nullptr);

 private:
  std::unique_ptr<detail::XlsxWriter> writer_;
  std::vector<std::unique_ptr<StreamSheet>> sheets_;
};

}  // namespace zbt::workbook
