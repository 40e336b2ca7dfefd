#pragma once
// A1 references of the sheets: "J11" is row 11, column 10. Rows and columns
// count from 1, as the program's callers number them.
#include <QString>
#include <optional>

namespace zbt::workbook {

struct CellAddress {
  int row = 0;
  int column = 0;
  bool operator==(const CellAddress&) const = default;
};

// "A" -> 1, "AA" -> 27; 0 when the text holds anything but letters.
int columnNumber(QStringView letters);
// 1 -> "A", 28 -> "AB".
QString columnLetters(int column);
// "J11", "$J$11" or "j11"; nothing for a text that is no single cell.
std::optional<CellAddress> parseAddress(QStringView reference);
QString formatAddress(int row, int column);

}  // namespace zbt::workbook
