#pragma once
// The tables a section saves to, each with its key column and the quote
// written around a key value, and the marks of the record being written.
#include <QString>
#include <memory>
#include <vector>

namespace zbt::app {

class TablaPrmt {
 public:
  QString Key;         // table name
  QString CampoLlave;  // key column
  QString SepLlave;    // "'" or ""
  bool EsNuevo = false;
  bool Editado = false;
};

class TablasPrmt {
 public:
  // Adds the table, or gives the one already held under that name (any case).
  TablaPrmt& Add(const QString& Tabla, const QString& CampoLlave = {}, const QString& SepLlave = {});
  // By position from 1; nothing when out of range.
  TablaPrmt* Item(int posicion) const;
  TablaPrmt* Item(const QString& tabla) const;
  int Count() const { return int(items_.size()); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::unique_ptr<TablaPrmt>> items_;
};

}  // namespace zbt::app
