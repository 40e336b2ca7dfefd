/*
 * Keeps a report's bookmarks in insertion order and finds them by name or position.
 * AgregarMarcador and Item share buscar, so names that differ only in letter case count as the
 * same bookmark in both. The collection owns the entries, and the pointers it hands out stay valid
 * while it grows, until RemoveAll or its destruction.
 */
#include "ZbtReportes/salida/Marcadores.h"

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/modelo/ErrorReporte.h"

namespace zbt::report {

void Marcadores::RemoveAll() { items_.clear(); }

int Marcadores::buscar(const QString& name) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[i]->Name.compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

Marcador* Marcadores::Item(const QVariant& indiceOClave) const {
  if (indiceOClave.typeId() == QMetaType::QString) {
    const int i = buscar(indiceOClave.toString());
    if (i < 0) throw ErrorReporte(5, QStringLiteral("Llamada a procedimiento o argumento no valido"));
    return items_[i].get();
  }
  // Positions start at 1: with 3 entries, 1 to 3 are accepted, and 0 or 4 raises error 9.
  const int posicion = indiceOClave.toInt();
  if (posicion < 1 || posicion > Count()) throw ErrorReporte(9, QStringLiteral("Subindice fuera del intervalo"));
  return items_[posicion - 1].get();
}

Marcador* Marcadores::AgregarMarcador(const QString& name, const QString& descripcion, const QString& parent,
                                      int page, double posX, double posY, int) {
  if (buscar(name) >= 0) {
    if (ajustes().ModoDepuracion) {
      throw ErrorReporte(457, QStringLiteral("Esta clave ya esta asociada con un elemento de esta coleccion"));
    }
    return nullptr;
  }
  auto m = std::make_unique<Marcador>();
  m->Name = name;
  m->Descripcion = descripcion;
  m->Parent = parent;
  m->Page = page;
  m->PosX = posX;
  m->Posy = posY;
  items_.push_back(std::move(m));
  return items_.back().get();
}

}  // namespace zbt::report
