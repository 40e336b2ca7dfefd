#pragma once
// The look of a cell in a workbook the program writes: bold, font size,
// wrapping, borders and number format. Cells without a style take the
// workbook's default look.
#include <QString>

namespace zbt::workbook {

enum Border : unsigned { BorderNone = 0, BorderTop = 1, BorderBottom = 2, BorderLeft = 4, BorderRight = 8 };

struct CellStyle {
  bool bold = false;
  double fontSize = 0;   // points; 0 keeps the default
  bool wrap = false;
  unsigned borders = BorderNone;  // thin lines on the sides named
  QString numberFormat;  // empty keeps the cell's own format
  bool operator==(const CellStyle&) const = default;
};

}  // namespace zbt::workbook
