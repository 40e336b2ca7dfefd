#pragma once
// A keyed list the import-invoicing steps read workbooks with: as a column
// map it holds, for each heading of a sheet's heading row, the column that
// carries it; as a list of distinct values it holds each value once under a
// prefixed key. Keys are compared without regard to case, items keep the
// order they were added in, and a key keeps its first item: the first column
// carrying a heading wins.
#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

class ColumnasHoja {
 public:
  // Adds the item under the key. True when added, or when the key was there
  // already and repeated keys are ignored; the first item stays either way.
  bool AdicionarClave(const QVariant& item, const QString& clave, bool ignorarRepetidas);
  // True, with the item as a number in numero, when the key is present and
  // its item is a whole number; numero is left alone otherwise.
  bool ExisteClave(const QString& clave, std::int16_t& numero) const;
  bool ExisteClave(const QString& clave) const;
  // The item as a number; 1 when the key is missing or its item is no number.
  // Callers that must not fall back on column 1 check ExisteClave first.
  std::int32_t IndexCol(const QString& clave) const;
  // The item as text; "" when the key is missing.
  QString StrItem(const QString& clave) const;

  // The items in the order they were added.
  const std::vector<QVariant>& Items() const { return items_; }
  bool Vacia() const { return items_.empty(); }

 private:
  const QVariant* buscar(const QString& clave) const;

  QHash<QString, std::size_t> posiciones_;  // upper-cased key -> index in items_
  std::vector<QVariant> items_;
};
