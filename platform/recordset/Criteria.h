#pragma once
// ADO criteria text, compiled once and tested against rows: clauses
// "Field op value" with = <> < > <= >= LIKE, values 'text' (a quote
// doubled inside), numbers, #dates# and NULL, joined by AND and OR with
// parentheses. Text compares as the database does (TextFold.h); '=' and
// the order comparisons ignore trailing blanks; LIKE takes % or * for any
// run of characters. A value that does not read as the field's type, or
// an unknown field, raises RecordsetError. Internal to the library.
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "platform/recordset/FieldInfo.h"

namespace zbt::recordset {

class RowStore;
struct CriteriaNode;

class Criteria {
 public:
  static std::shared_ptr<Criteria> compile(const QString& text, const FieldList& fields);
  ~Criteria();
  bool matches(const RowStore& store, quint32 row) const;

 private:
  Criteria() = default;
  std::unique_ptr<CriteriaNode> root_;
};

// Sort order text: "Field [ASC|DESC], ...". Stable: rows with equal keys
// keep their order. Nulls come first ascending, last descending.
void sortRows(std::vector<quint32>& rows, const RowStore& store, const QString& sortText);

}  // namespace zbt::recordset
