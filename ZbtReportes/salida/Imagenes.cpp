/*
 * Holds pictures in the order added and finds them through posicion, which turns a key or a
 * 1-based position into an index, or -1. Each picture has its own allocation, so a pointer handed
 * out survives later additions, until its item is removed.
 */
#include "ZbtReportes/salida/Imagenes.h"

#include "ZbtReportes/modelo/ErrorReporte.h"

namespace zbt::report {

int Imagenes::posicion(const QVariant& indiceOClave) const {
  // A string is taken as a key even when it holds digits: "2" does not mean the second picture.
  if (indiceOClave.typeId() == QMetaType::QString) {
    const QString clave = indiceOClave.toString();
    if (clave.isEmpty()) return -1;
    for (int i = 0; i < Count(); ++i) {
      if (items_[i]->Key.compare(clave, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
  }
  const int p = indiceOClave.toInt();
  return p >= 1 && p <= Count() ? p - 1 : -1;
}

Imagen* Imagenes::Add(const QImage& imagen, const QString& sKey) {
  if (const int i = posicion(sKey); !sKey.isEmpty() && i >= 0) return items_[i].get();
  auto item = std::make_unique<Imagen>();
  item->Key = sKey;
  item->StdImagen = imagen;
  items_.push_back(std::move(item));
  return items_.back().get();
}

Imagen* Imagenes::Item(const QVariant& indiceOClave) const {
  const int i = posicion(indiceOClave);
  return i >= 0 ? items_[i].get() : nullptr;
}

void Imagenes::Remove(const QVariant& indiceOClave) {
  const int i = posicion(indiceOClave);
  if (i < 0) throw ErrorReporte(5, QStringLiteral("Llamada a procedimiento o argumento no valido"));
  items_.erase(items_.begin() + i);
}

}  // namespace zbt::report
