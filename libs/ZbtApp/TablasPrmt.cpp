/*
 * Keeps the tables in the order they were added, one entry per name in any letter case.
 */
#include "libs/ZbtApp/TablasPrmt.h"

namespace zbt::app {

TablaPrmt& TablasPrmt::Add(const QString& Tabla, const QString& CampoLlave, const QString& SepLlave) {
  if (TablaPrmt* t = Item(Tabla)) {
    // A later call may fill in a key column or quote that was blank, but it does not replace one
    // already set.
    if (t->CampoLlave.isEmpty()) t->CampoLlave = CampoLlave;
    if (t->SepLlave.isEmpty()) t->SepLlave = SepLlave;
    return *t;
  }
  auto t = std::make_unique<TablaPrmt>();
  t->Key = Tabla;
  t->CampoLlave = CampoLlave;
  t->SepLlave = SepLlave;
  items_.push_back(std::move(t));
  return *items_.back();
}

TablaPrmt* TablasPrmt::Item(int posicion) const {
  if (posicion < 1 || posicion > Count()) return nullptr;
  return items_[size_t(posicion - 1)].get();
}

TablaPrmt* TablasPrmt::Item(const QString& tabla) const {
  for (const auto& t : items_)
    if (t->Key.compare(tabla, Qt::CaseInsensitive) == 0) return t.get();
  return nullptr;
}

}  // namespace zbt::app
