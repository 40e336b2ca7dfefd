#pragma once
// One cell of a sheet as the program reads it: its value with its type, the
// number format that decides how it is shown, and its formula when it has one
// (the value is then the result the workbook last stored).
#include <QString>
#include <QVariant>

namespace zbt::workbook {

enum class CellType { Empty, Number, Text, Boolean, Date, Error };

struct Cell {
  CellType type = CellType::Empty;
  // Number: double; Text and Error: QString; Boolean: bool; Date: QDateTime.
  QVariant value;
  QString numberFormat;  // format code ("General" when the workbook gives none)
  QString formula;       // without the leading "="; may be empty for a formula
                         // that shares the text of another cell
  bool isFormula = false;
  int styleIndex = -1;   // the cell's format slot in the file it came from
  // A date written over a cell whose format shows no date: saving in place
  // gives it a date format.
  static constexpr int kNeedsDateStyle = -2;
  // The serial number behind a date (days since 1899-12-30), kept so that a
  // date is written back exactly.
  double serial = 0;

  bool isEmpty() const { return type == CellType::Empty; }
};

// The cell a value makes under the typing rules of Sheet::setValue, written
// over the cell that was there (which lends its number format).
Cell typedCell(const QVariant& value, Cell over = {});
// A value that leaves no cell behind: null, or an empty text.
bool emptiesCell(const QVariant& value);

}  // namespace zbt::workbook
