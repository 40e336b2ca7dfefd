#pragma once
// The named pictures that picture objects of the display lists refer to.
#include <QImage>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace zbt::report {

struct Imagen {
  QString Key;
  QImage StdImagen;
};

class Imagenes {
 public:
  // Stores the picture under sKey (without key when sKey is empty). A key
  // already present keeps the first picture and returns the item holding it.
  Imagen* Add(const QImage& imagen, const QString& sKey);
  // By 1-based position or by key; null when there is no such item.
  Imagen* Item(const QVariant& indiceOClave) const;
  int Count() const { return static_cast<int>(items_.size()); }
  void Remove(const QVariant& indiceOClave);

 private:
  int posicion(const QVariant& indiceOClave) const;
  std::vector<std::unique_ptr<Imagen>> items_;
};

}  // namespace zbt::report
