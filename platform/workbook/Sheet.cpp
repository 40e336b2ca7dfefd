/*
 * Keeps a sheet's cells in a sorted map of rows, converts incoming values to typed cells and
 * records edits for a later save. load and loadRow put in finished cells without recording them,
 * while setValue goes through target, which logs the address, and then writeTyped. A row that
 * loses its last cell is removed, and usedRange and isEmpty depend on that. lastWritten_ points
 * into the row map, so code that removes or rebuilds rows must reset it. Range formatting goes
 * into a separate style map and leaves the cells alone.
 */
#include "platform/workbook/Sheet.h"

#include <QDateTime>
#include <QTimeZone>
#include <climits>

#include "platform/vb/Currency.h"
#include "platform/workbook/CellAddress.h"
#include "platform/workbook/NumberFormat.h"

namespace zbt::workbook {
namespace {

// Lookups return a reference to this one cell when nothing is stored, so it has to outlive every
// caller.
const Cell kEmpty{};

// Bool is left out: writeTyped tests it earlier, because QVariant would convert it to a double as
// well.
bool isNumeric(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char: case QMetaType::UChar:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Replaces value and type and drops any formula, but keeps the cell's number format unless a date
// needs one.
void writeTyped(Cell& cell, const QVariant& value) {
  if (!cell.formula.isNull()) cell.formula.clear();
  cell.isFormula = false;
  const int type = value.typeId();
  // Texts first: they are most of what is written.
  if (type == QMetaType::QString) {
    const QString& text = *static_cast<const QString*>(value.constData());
    cell.type = CellType::Text;
    // One leading apostrophe marks text and is not stored: '0012 becomes 0012, and of two
    // apostrophes one remains.
    cell.value = text.startsWith(u'\'') ? text.sliced(1) : text;
  } else if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
    // The date and clock time are taken over as they read and labelled UTC, so 10:30 in any time
    // zone stays 10:30 and the serial does not shift.
    const QDateTime when = type == QMetaType::QDate
                               ? QDateTime(value.toDate(), QTime(0, 0), Qt::UTC)
                               : QDateTime(value.toDateTime().date(), value.toDateTime().time(), Qt::UTC);
    cell.type = CellType::Date;
    cell.value = when;
    cell.serial = serialFromDate(when);
    // An existing date format is kept. Otherwise midnight gets built-in format 14 and any other
    // time format 22, so a date-time at exactly 00:00 is shown like a plain date.
    if (!isDateFormat(cell.numberFormat)) {
      cell.numberFormat = when.time() == QTime(0, 0) ? builtinFormatCode(14) : builtinFormatCode(22);
      // This marker tells setValue that the cell's style does not yet match its new format.
      cell.styleIndex = Cell::kNeedsDateStyle;
    }
  } else if (type == QMetaType::Bool) {
    cell.type = CellType::Boolean;
    cell.value = value.toBool();
  } else if (type == qMetaTypeId<vb::Currency>()) {
    cell.type = CellType::Number;
    cell.value = value.value<vb::Currency>().toDouble();
  } else if (isNumeric(value) || value.canConvert<double>()) {
    cell.type = CellType::Number;
    cell.value = value.toDouble();
  } else {
    QString text = value.toString();
    if (text.startsWith(u'\'')) text.remove(0, 1);
    cell.type = CellType::Text;
    cell.value = std::move(text);
  }
}

// Moves a plain string into the cell without copying it. Other types and strings with a leading
// apostrophe need converting, so they go to the overload above.
void writeTyped(Cell& cell, QVariant&& value) {
  const bool plainText =
      value.typeId() == QMetaType::QString && !static_cast<const QString*>(value.constData())->startsWith(u'\'');
  if (!plainText) return writeTyped(cell, std::as_const(value));
  if (!cell.formula.isNull()) cell.formula.clear();
  cell.isFormula = false;
  cell.type = CellType::Text;
  cell.value = std::move(value);
}

bool emptiesCell(const QVariant& value) {
  // Strings need their own test, since QVariant::isNull is false for a string that is merely
  // empty.
  if (value.typeId() == QMetaType::QString) return static_cast<const QString*>(value.constData())->isEmpty();
  return value.isNull();
}

// Uses find and not the map's operator[], so that reading an absent cell creates no row.
const Cell& Sheet::cell(int row, int column) const {
  const auto r = rows_.find(row);
  if (r == rows_.end()) return kEmpty;
  const Cell* c = r->second.find(column);
  return c ? *c : kEmpty;
}

QString Sheet::text(int row, int column) const { return displayText(cell(row, column)); }

const Cell& Sheet::cellAt(const QString& reference) const {
  const auto address = parseAddress(reference);
  return address ? cell(address->row, address->column) : kEmpty;
}

QString Sheet::textAt(const QString& reference) const { return displayText(cellAt(reference)); }

bool Sheet::isEmpty() const { return rows_.empty(); }

UsedRange Sheet::usedRange() const {
  if (rows_.empty()) return {};
  // The column limits start at INT_MAX and 0 so the first row replaces both. Cells at B3 and D5
  // give rows 3 to 5 and columns 2 to 4. Each row must hold a cell, or begin and rbegin would have
  // nothing to point at.
  UsedRange range{rows_.begin()->first, rows_.rbegin()->first, INT_MAX, 0};
  for (const auto& [row, cells] : rows_) {
    range.firstColumn = qMin(range.firstColumn, cells.begin()->first);
    range.lastColumn = qMax(range.lastColumn, cells.rbegin()->first);
  }
  return range;
}

void Sheet::load(int row, int column, Cell cell) {
  // Skipped before writtenRow is called, which would otherwise leave a row without cells.
  if (cell.isEmpty()) return;
  writtenRow(row).at(column) = std::move(cell);
}

void Sheet::loadRow(int row, std::vector<std::pair<int, Cell>>&& cells) {
  if (!cells.empty()) writtenRow(row).merge(std::move(cells));
}

// Returns null for an absent cell. Changes made through the pointer are not logged in changes_.
Cell* Sheet::find(int row, int column) {
  const auto r = rows_.find(row);
  return r == rows_.end() ? nullptr : r->second.find(column);
}

// Creates the row if needed and remembers it, so a run of writes to one row searches the map once.
// The pointer survives inserts of other rows because std::map does not move its elements.
Row& Sheet::writtenRow(int row) {
  if (!lastWritten_.row || lastWritten_.number != row) {
    lastWritten_.row = &rows_[row];
    lastWritten_.number = row;
  }
  return *lastWritten_.row;
}

// Returns the cell to write, or null when there is nothing left to do: the address is below 1, or
// the value was empty and the cell has been removed.
Cell* Sheet::target(int row, int column, const QVariant& value) {
  if (row < 1 || column < 1) return nullptr;
  // Logged before the empty check, so clearing a cell counts as a change too.
  changes_.cells.insert({row, column});
  if (emptiesCell(value)) {
    auto r = rows_.find(row);
    if (r == rows_.end()) return nullptr;
    r->second.erase(column);
    if (r->second.empty()) {
      rows_.erase(r);
      // The remembered row may be the one just erased.
      lastWritten_ = {};
    }
    return nullptr;
  }
  return &writtenRow(row).at(column);
}

void Sheet::setValue(int row, int column, const QVariant& value) {
  Cell* cell = target(row, column, value);
  if (!cell) return;
  writeTyped(*cell, value);
  if (cell->styleIndex == Cell::kNeedsDateStyle) changes_.datesWithoutFormat = true;
}

void Sheet::setValue(int row, int column, QVariant&& value) {
  // target inspects the value, so it has to run before the value is moved from.
  Cell* cell = target(row, column, value);
  if (!cell) return;
  writeTyped(*cell, std::move(value));
  if (cell->styleIndex == Cell::kNeedsDateStyle) changes_.datesWithoutFormat = true;
}

// Deletes first to last inclusive and moves later rows up: deleting 3 to 4 puts row 5 at 3.
// Returns false for a bad range or when a formula lies below the block.
bool Sheet::deleteRows(int first, int last) {
  if (first < 1 || last < first) return false;
  // Checked before anything is touched, so a refusal leaves the sheet unchanged. Formulas below
  // would move, and nothing here rewrites them.
  for (auto it = rows_.upper_bound(last); it != rows_.end(); ++it)
    for (const auto& [column, c] : it->second)
      if (c.isFormula) return false;
  const int count = last - first + 1;
  std::map<int, Row> kept;
  for (auto& [row, cells] : rows_) {
    if (row < first) kept.emplace(row, std::move(cells));
    else if (row > last) kept.emplace(row - count, std::move(cells));
  }
  rows_ = std::move(kept);
  lastWritten_ = {};
  // Logged addresses must follow their cells to the new row numbers; those inside the deleted
  // block are dropped.
  WrittenCells moved;
  for (const auto& [row, column] : changes_.cells) {
    if (row < first) moved.insert({row, column});
    else if (row > last) moved.insert({row - count, column});
  }
  changes_.cells = std::move(moved);
  // Row numbers are those at the time of the call, so the order of this list matters: deleting row
  // 3 twice removes the original rows 3 and 4.
  changes_.deletions.push_back({first, last});
  return true;
}

// Needs no formula check, as no row remains to be moved. An empty sheet logs nothing.
void Sheet::deleteAllRows() {
  if (rows_.empty()) return;
  const int last = rows_.rbegin()->first;
  rows_.clear();
  lastWritten_ = {};
  changes_.cells.clear();
  changes_.deletions.push_back({1, last});
}

}  // namespace zbt::workbook

namespace zbt::workbook {

// Both corners are inclusive, and a reversed range does nothing. The map's operator[] creates a
// missing style, so successive calls add up on the same cell.
template <typename F>
void Sheet::eachStyle(int firstRow, int firstColumn, int lastRow, int lastColumn, F change) {
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c = firstColumn; c <= lastColumn; ++c) change(styles_[{r, c}], r, c);
}

void Sheet::setBold(int r1, int c1, int r2, int c2, bool bold) {
  eachStyle(r1, c1, r2, c2, [bold](CellStyle& s, int, int) { s.bold = bold; });
}

void Sheet::setFontSize(int r1, int c1, int r2, int c2, double points) {
  eachStyle(r1, c1, r2, c2, [points](CellStyle& s, int, int) { s.fontSize = points; });
}

void Sheet::setWrap(int r1, int c1, int r2, int c2, bool wrap) {
  eachStyle(r1, c1, r2, c2, [wrap](CellStyle& s, int, int) { s.wrap = wrap; });
}

void Sheet::setNumberFormat(int r1, int c1, int r2, int c2, const QString& code) {
  // Capturing by reference is enough, because eachStyle has finished with the lambda when it
  // returns.
  eachStyle(r1, c1, r2, c2, [&code](CellStyle& s, int, int) { s.numberFormat = code; });
}

// Only outer edges are set: for B2:C3, B2 gets top and left, C3 bottom and right. A single cell
// gets all four, and borders set earlier remain.
void Sheet::borderAround(int r1, int c1, int r2, int c2) {
  eachStyle(r1, c1, r2, c2, [=](CellStyle& s, int r, int c) {
    if (r == r1) s.borders |= BorderTop;
    if (r == r2) s.borders |= BorderBottom;
    if (c == c1) s.borders |= BorderLeft;
    if (c == c2) s.borders |= BorderRight;
  });
}

}  // namespace zbt::workbook
