#pragma once
// The used range of a sheet: the smallest block holding every cell with a
// value, numbered from 1. An empty sheet reports its first cell.
namespace zbt::workbook {

struct UsedRange {
  int firstRow = 1;
  int lastRow = 1;
  int firstColumn = 1;
  int lastColumn = 1;
  int rowCount() const { return lastRow - firstRow + 1; }
  int columnCount() const { return lastColumn - firstColumn + 1; }
  bool operator==(const UsedRange&) const = default;
};

}  // namespace zbt::workbook
