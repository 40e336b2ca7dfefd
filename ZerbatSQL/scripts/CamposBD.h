#pragma once
// The columns of one table of the model, in the order of its definition.
#include <QString>
#include <memory>

#include "CampoBD.h"
#include "ColeccionModelo.h"

class CamposBD : public ColeccionConClaves<CampoBD> {
 public:
  QString NombreTabla;

  // Reads one column line and adds the column under its name (a column
  // without a name is held by position only).
  CampoBDPtr AddDef(const QString& linea);
  // A column from parts, held by position only.
  CampoBDPtr Add(const QString& nombre, const QString& tabla, const QString& tipo, const QString& opciones);
  // Nothing for a name or position not held, with a status message.
  CampoBDPtr Item(const QString& nombre) const;
  CampoBDPtr Item(int posicion) const;
  bool Existe(const QString& nombre, CampoBDPtr& campo) const;
};

using CamposBDPtr = std::shared_ptr<CamposBD>;
