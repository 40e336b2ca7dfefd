/*
 * Lookups go through buscar, which upper-cases the key and returns a pointer into items_, or null
 * for a missing key. The hash holds positions only, so the items keep their own order.
 */
#include "ZerbatSQL/containers/ColumnasHoja.h"

const QVariant* ColumnasHoja::buscar(const QString& clave) const {
  const auto it = posiciones_.constFind(clave.toUpper());
  return it == posiciones_.cend() ? nullptr : &items_[*it];
}

bool ColumnasHoja::AdicionarClave(const QVariant& item, const QString& clave, bool ignorarRepetidas) {
  const QString llave = clave.toUpper();
  if (posiciones_.contains(llave)) return ignorarRepetidas;
  // The position is taken before the push, so the first item gets 0.
  posiciones_.insert(llave, items_.size());
  items_.push_back(item);
  return true;
}

bool ColumnasHoja::ExisteClave(const QString& clave, std::int16_t& numero) const {
  const QVariant* item = buscar(clave);
  if (!item) return false;
  bool ok = false;
  const int n = item->toString().trimmed().toInt(&ok);
  if (!ok || n < INT16_MIN || n > INT16_MAX) return false;
  numero = static_cast<std::int16_t>(n);
  return true;
}

bool ColumnasHoja::ExisteClave(const QString& clave) const {
  std::int16_t n = 0;
  return ExisteClave(clave, n);
}

std::int32_t ColumnasHoja::IndexCol(const QString& clave) const {
  const QVariant* item = buscar(clave);
  bool ok = false;
  // ok stays false for a missing key, so that case shares the fallback to 1 with text that is no
  // number.
  const int n = item ? item->toString().trimmed().toInt(&ok) : 0;
  return ok ? n : 1;
}

QString ColumnasHoja::StrItem(const QString& clave) const {
  const QVariant* item = buscar(clave);
  return item ? item->toString() : QString();
}
