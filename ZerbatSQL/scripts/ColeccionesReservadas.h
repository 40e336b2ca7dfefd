#pragma once
// Collections a table of the model offers for callers' own use: column
// changes described apart from a definition (CamposDef), sub-tables and
// dependencies. The model itself never fills them.
#include <QString>
#include <memory>

#include "ColeccionModelo.h"

namespace zbt::scripts {

class Tabla;

class CampoDef {
 public:
  QString Key;
  QString Tabla;
  QString Nombre;
  QString Tipo;
  QString Opciones;
  // "ADD" or "CHANGE" (any case): the clause that adds or changes the column,
  // as a whole ALTER TABLE statement or, with parcial, as one clause of one.
  // Any other action gives the empty text.
  QString SentenciaDDL(const QString& accion, bool parcial) const;
};

class CamposDef {
 public:
  std::shared_ptr<CampoDef> Add(const QString& nombre, const QString& clave = {});
  std::shared_ptr<CampoDef> Item(const QString& clave) const { return lista_.porClave(clave); }
  std::shared_ptr<CampoDef> Item(int posicion) const { return lista_.porPosicion(posicion); }
  void Remove(const QString& clave) { lista_.quitar(clave); }
  void Remove(int posicion) { lista_.quitar(posicion); }
  int Count() const { return lista_.Count(); }
  auto begin() const { return lista_.begin(); }
  auto end() const { return lista_.end(); }

 private:
  ColeccionModelo<CampoDef> lista_;
};

class SubTablas {
 public:
  // A new, empty table; it is not kept in the collection.
  std::shared_ptr<Tabla> Add() const;
  std::shared_ptr<Tabla> Item(const QString& clave) const { return lista_.porClave(clave); }
  std::shared_ptr<Tabla> Item(int posicion) const { return lista_.porPosicion(posicion); }
  void Remove(const QString& clave) { lista_.quitar(clave); }
  void Remove(int posicion) { lista_.quitar(posicion); }
  int Count() const { return lista_.Count(); }
  auto begin() const { return lista_.begin(); }
  auto end() const { return lista_.end(); }

 private:
  ColeccionModelo<Tabla> lista_;
};

class Dependencia {};

class Dependencias {
 public:
  // Creates a dependency and keeps nothing.
  void Add() const {}
  std::shared_ptr<Dependencia> Item(const QString& clave) const { return lista_.porClave(clave); }
  std::shared_ptr<Dependencia> Item(int posicion) const { return lista_.porPosicion(posicion); }
  void Remove(const QString& clave) { lista_.quitar(clave); }
  void Remove(int posicion) { lista_.quitar(posicion); }
  int Count() const { return lista_.Count(); }
  auto begin() const { return lista_.begin(); }
  auto end() const { return lista_.end(); }

 private:
  ColeccionModelo<Dependencia> lista_;
};

}  // namespace zbt::scripts
