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

// A value written over a cell under the typing rules of Sheet::setValue: the
// cell keeps its number format and takes the value's type. It is written in
// place: a link writes tens of thousands of cells, one after another.
void writeTyped(Cell& cell, const QVariant& value);
// The same, a text taken over without copying it.
void writeTyped(Cell& cell, QVariant&& value);
// The cell a value makes on its own under the same rules.
inline Cell typedCell(const QVariant& value) {
  Cell cell;
  writeTyped(cell, value);
  return cell;
}
// A value that leaves no cell behind: null, or an empty text.
bool emptiesCell(const QVariant& value);

}  // namespace zbt::workbook
