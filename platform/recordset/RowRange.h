#pragma once
// Walking the visible rows of a recordset, each in turn the current row:
//
//   for (Recordset& fila : eachRow(*rs)) lista << fila.value(u"Nombre").toString();
//
// An empty recordset (a new company's table) walks no row: the older
// "MoveFirst, then loop until EOF" way raises on it, since MoveFirst has no
// row to go to. A closed recordset raises as every other call on it does.
#include <iterator>

#include "platform/recordset/Recordset.h"

namespace zbt::recordset {

class RowRange {
 public:
  class iterator {
   public:
    explicit iterator(Recordset* rs) : rs_(rs) {}
    Recordset& operator*() const { return *rs_; }
    iterator& operator++() {
      rs_->moveNext();
      return *this;
    }
    bool operator==(std::default_sentinel_t) const { return !rs_ || rs_->eof(); }

   private:
    Recordset* rs_;
  };

  explicit RowRange(Recordset& rs) : rs_(rs) {}
  iterator begin() {
    if (rs_.recordCount() == 0) return iterator(nullptr);
    rs_.moveFirst();
    return iterator(&rs_);
  }
  std::default_sentinel_t end() const { return {}; }

 private:
  Recordset& rs_;
};

inline RowRange eachRow(Recordset& rs) { return RowRange(rs); }

}  // namespace zbt::recordset
