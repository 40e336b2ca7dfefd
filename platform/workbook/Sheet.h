#pragma once
// One worksheet of an open workbook: its name, whether it is hidden, and its
// cells. Reading gives each cell's value, type and displayed text; writing a
// cell, deleting rows, renaming or hiding is remembered so that saving an
// .xlsx rewrites only what changed.
#include <QString>
#include <QVariant>
#include <map>
#include <utility>
#include <vector>

#include "platform/workbook/Cell.h"
#include "platform/workbook/CellStyle.h"
#include "platform/workbook/Range.h"
#include "platform/workbook/SheetCells.h"

namespace zbt::workbook {

class Sheet {
 public:
  using Row = workbook::Row;

  explicit Sheet(QString name = {}) : name_(std::move(name)) {}

  const QString& name() const { return name_; }
  bool hidden() const { return hidden_; }

  const Cell& cell(int row, int column) const;
  // The value as the spreadsheet holds it: double, QString, bool, QDateTime,
  // or a null QVariant for an empty cell.
  QVariant value(int row, int column) const { return cell(row, column).value; }
  QString text(int row, int column) const;
  // The cell a reference such as "J11" names, and its displayed text.
  const Cell& cellAt(const QString& reference) const;
  QString textAt(const QString& reference) const;

  UsedRange usedRange() const;
  bool isEmpty() const;

  // Writing a typed value: numbers (amounts of the Currency type too),
  // booleans, dates and texts keep their type; a QString that starts with an
  // apostrophe is kept as text without it; dates become serial dates shown
  // "dd/mm/yyyy" when the cell has no date format of its own; a null value
  // empties the cell. The cell keeps its format.
  void setValue(int row, int column, const QVariant& value);
  // The same, a text taken over without copying it (a link writes tens of
  // thousands of texts it has no further use for).
  void setValue(int row, int column, QVariant&& value);
  // Removes rows first..last; the rows below move up. Refused (false) when a
  // formula lies below the removed rows, since its references would no longer
  // point where the author meant.
  bool deleteRows(int first, int last);
  void deleteAllRows();

  const std::map<int, Row>& rows() const { return rows_; }

  // Used by the readers while the file is loaded; no change is recorded.
  void load(int row, int column, Cell cell);
  // A row's cells in column order, none of them empty (see Row::merge).
  void loadRow(int row, std::vector<std::pair<int, Cell>>&& cells);
  // Every loaded cell, row by row, for the reader to finish it.
  template <typename F>
  void eachLoadedCell(F f) {
    for (auto& [row, cells] : rows_) cells.eachCell([&](int column, Cell& cell) { f(row, column, cell); });
  }
  Cell* find(int row, int column);

  // What changed since the file was read, for saving in place.
  struct RowDeletion {
    int first;
    int last;
  };
  struct Changes {
    WrittenCells cells;                   // final positions written
    std::vector<RowDeletion> deletions;   // in the order they were made
    bool renamed = false;
    bool visibility = false;
    // A date was written over a cell whose format shows none (that cell may
    // have been written again since): saving looks for such cells only then.
    bool datesWithoutFormat = false;
    bool any() const { return !cells.empty() || !deletions.empty(); }
  };
  const Changes& changes() const { return changes_; }
  void forgetChanges() { changes_ = {}; }

  // The look of cells and the width of columns (in characters), written when
  // the workbook is saved as a new file.
  void setBold(int firstRow, int firstColumn, int lastRow, int lastColumn, bool bold = true);
  void setFontSize(int firstRow, int firstColumn, int lastRow, int lastColumn, double points);
  void setWrap(int firstRow, int firstColumn, int lastRow, int lastColumn, bool wrap);
  void setNumberFormat(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& code);
  // A thin line around the block.
  void borderAround(int firstRow, int firstColumn, int lastRow, int lastColumn);
  void setColumnWidth(int column, double characters) { columnWidths_[column] = characters; }
  const std::map<std::pair<int, int>, CellStyle>& styles() const { return styles_; }
  const std::map<int, double>& columnWidths() const { return columnWidths_; }

  // Where the sheet lives in its .xlsx package; empty for a new sheet.
  QString partName;
  QString relationId;
  int sheetId = 0;

 private:
  friend class Workbook;
  void rename(const QString& name) { name_ = name; changes_.renamed = true; }
  void setHidden(bool hidden) { hidden_ = hidden; changes_.visibility = true; }

  QString name_;
  bool hidden_ = false;
  template <typename F>
  void eachStyle(int firstRow, int firstColumn, int lastRow, int lastColumn, F change);

  std::map<int, Row> rows_;
  // The row setValue wrote last: a sheet is written row by row, several
  // cells to a row. Forgotten whenever a row leaves the map, and by a copy.
  struct LastRow {
    int number = 0;
    Row* row = nullptr;
    LastRow() = default;
    LastRow(const LastRow&) {}
    LastRow& operator=(const LastRow&) {
      number = 0;
      row = nullptr;
      return *this;
    }
  };
  LastRow lastWritten_;
  Row& writtenRow(int row);
  // The cell a value is written to; none when the value empties it.
  Cell* target(int row, int column, const QVariant& value);
  std::map<std::pair<int, int>, CellStyle> styles_;
  std::map<int, double> columnWidths_;
  Changes changes_;
};

}  // namespace zbt::workbook
