#pragma once
// The compact stores behind a sheet. Sheets are read and written row by row,
// left to right, in the tens of thousands of cells: a row keeps its cells in
// column order in a few blocks, and the record of written cells is one list,
// so neither costs an allocation per cell.
#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "platform/workbook/Cell.h"

namespace zbt::workbook {

// The cells of one row by column, in column order. The blocks are small and
// a row that grows (a link adding columns after a sheet's last one) gets
// another block instead of moving its cells into a larger one: a large
// allocation makes the allocator gather every small piece freed since the
// last one, which on a sheet just read costs more than the writing itself.
class Row {
 public:
  using value_type = std::pair<int, Cell>;
  using const_iterator = std::deque<value_type>::const_iterator;
  using const_reverse_iterator = std::deque<value_type>::const_reverse_iterator;

  const_iterator begin() const { return cells_.begin(); }
  const_iterator end() const { return cells_.end(); }
  const_reverse_iterator rbegin() const { return cells_.rbegin(); }
  const_reverse_iterator rend() const { return cells_.rend(); }
  bool empty() const { return cells_.empty(); }
  size_t size() const { return cells_.size(); }

  const Cell* find(int column) const {
    const auto it = lowerBound(column);
    return it != cells_.end() && it->first == column ? &it->second : nullptr;
  }
  Cell* find(int column) { return const_cast<Cell*>(std::as_const(*this).find(column)); }

  // The cell of the column, made empty when the row has none.
  Cell& at(int column) {
    if (cells_.empty() || cells_.back().first < column) {
      return cells_.emplace_back(column, Cell{}).second;
    }
    const auto it = lowerBound(column);
    if (it != cells_.end() && it->first == column) return const_cast<Cell&>(it->second);
    return cells_.emplace(cells_.begin() + (it - cells_.cbegin()), column, Cell{})->second;
  }

  // Cells given in column order go in among the row's own, in one pass: a
  // reader that adds a second kind of cell to rows already read would
  // otherwise open a gap in the row for each. A column the row holds takes
  // the given cell.
  void merge(std::vector<value_type>&& given) {
    if (given.empty()) return;
    if (cells_.empty() || cells_.back().first < given.front().first) {
      for (value_type& c : given) cells_.push_back(std::move(c));
      return;
    }
    std::deque<value_type> merged;
    auto own = cells_.begin();
    for (value_type& c : given) {
      while (own != cells_.end() && own->first < c.first) merged.push_back(std::move(*own++));
      if (own != cells_.end() && own->first == c.first) ++own;
      merged.push_back(std::move(c));
    }
    while (own != cells_.end()) merged.push_back(std::move(*own++));
    cells_.swap(merged);
  }

  // Every cell in column order, for a reader that settles what it loaded.
  template <typename F>
  void eachCell(F f) {
    for (auto& [column, cell] : cells_) f(column, cell);
  }

  void erase(int column) {
    const auto it = lowerBound(column);
    if (it != cells_.end() && it->first == column) cells_.erase(it);
  }

 private:
  const_iterator lowerBound(int column) const {
    // The last cell is the usual answer: look there before searching.
    if (!cells_.empty() && cells_.back().first == column) return cells_.end() - 1;
    return std::lower_bound(cells_.begin(), cells_.end(), column, [](const value_type& c, int k) { return c.first < k; });
  }

  std::deque<value_type> cells_;
};

// Positions (row, column), given back in order and each once. They are
// recorded as they come and put in order when next read.
class WrittenCells {
 public:
  using Position = std::pair<int, int>;
  using const_iterator = std::vector<Position>::const_iterator;

  void insert(Position p) {
    if (!list_.empty() && !(list_.back() < p)) {
      if (list_.back() == p) return;
      sorted_ = false;
    }
    list_.push_back(p);
  }
  const_iterator begin() const { return settled().begin(); }
  const_iterator end() const { return settled().end(); }
  bool empty() const { return list_.empty(); }
  size_t size() const { return settled().size(); }
  void clear() {
    list_.clear();
    sorted_ = true;
  }

 private:
  const std::vector<Position>& settled() const {
    if (!sorted_) {
      std::sort(list_.begin(), list_.end());
      list_.erase(std::unique(list_.begin(), list_.end()), list_.end());
      sorted_ = true;
    }
    return list_;
  }

  // Putting the list in order changes no position it holds.
  mutable std::vector<Position> list_;
  mutable bool sorted_ = true;
};

}  // namespace zbt::workbook
