#pragma once
// Collections a table of the model offers for callers' own use: column
// changes described apart from a definition (CamposDef), sub-tables and
// dependencies. The model itself never fills them.
#include <QString>
#include <memory>

#include "ColeccionModelo.h"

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

class CamposDef : public ColeccionConClaves<CampoDef> {
 public:
  std::shared_ptr<CampoDef> Add(const QString& nombre, const QString& clave = {});
};

class SubTablas : public ColeccionConClaves<Tabla> {
 public:
  // A new, empty table; it is not kept in the collection.
  std::shared_ptr<Tabla> Add() const;
};

class Dependencia {};

class Dependencias : public ColeccionConClaves<Dependencia> {
 public:
  // Creates a dependency and keeps nothing.
  void Add() const {}
};
