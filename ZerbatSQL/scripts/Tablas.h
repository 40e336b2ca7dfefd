#pragma once
// A keyed set of tables of the model, each held under "Table-" + the name it
// was added under (any case). A table is read once: a second Add of the same
// name gives the table already held.
#include <QString>
#include <cstdint>
#include <memory>

#include "ColeccionModelo.h"
#include "Tabla.h"

namespace zbt::ado {
class ZbtADO;
}

class Tablas {
 public:
  // The data environment through which Add asks the server for definitions.
  zbt::ado::ZbtADO* CnADO = nullptr;

  // The table held under that name; else one read from the definition text,
  // or from "SHOW CREATE TABLE" when the text is empty. Nothing when the
  // definition cannot be had or read (no message of the model's own).
  TablaPtr Add(const QString& nombre, const QString& definicion = {});
  // Adds an existing table under its Nombre; false when that key is held.
  bool AddTbl(const TablaPtr& tabla);
  bool Existe(const QString& nombre, TablaPtr& tabla) const;
  // A name not held is ignored.
  void Remove(const QString& nombre);
  // By position (from 1) or by key ("Table-" + name); nothing when absent.
  TablaPtr Item(int posicion) const { return lista_.porPosicion(posicion); }
  TablaPtr Item(const QString& clave) const { return lista_.porClave(clave); }
  int Count() const { return lista_.Count(); }
  uint8_t MaximoNivel() const;
  auto begin() const { return lista_.begin(); }
  auto end() const { return lista_.end(); }

  static QString Clave(const QString& nombre) { return QStringLiteral("Table-") + nombre; }

 private:
  QString leerDefinicion(const QString& nombre) const;

  ColeccionModelo<Tabla> lista_;
};
