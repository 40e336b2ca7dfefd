#pragma once
// Bookmarks (outline entries) a report adds while it is generated, shown by
// the preview as a tree that leads to pages.
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace zbt::report {

struct Marcador {
  QString ID;
  QString Name;
  QString Descripcion;
  QString Parent;
  int Page = 0;
  double PosX = 0;
  double Posy = 0;
};

class Marcadores {
 public:
  void RemoveAll();
  int Count() const { return static_cast<int>(items_.size()); }
  // By 1-based position (an integer variant) or by name (a text variant).
  Marcador* Item(const QVariant& indiceOClave) const;
  const std::vector<std::unique_ptr<Marcador>>& items() const { return items_; }

  // Adds a bookmark under its name. A name already present fails: outside
  // debug mode silently (nothing added, null returned), in debug mode with
  // the collection's error.
  Marcador* AgregarMarcador(const QString& name, const QString& descripcion, const QString& parent, int page,
                            double posX, double posY, int percentZoom = 0);

 private:
  int buscar(const QString& name) const;
  std::vector<std::unique_ptr<Marcador>> items_;
};

}  // namespace zbt::report
