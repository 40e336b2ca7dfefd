#pragma once
// A small result read whole: the column names and ADO types and the rows as
// typed values. For single values and short look-ups; recordsets have their
// own bulk path.
#include "libs/ZbtAdoDB/Conexion.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace zbt::ado {

struct FilasLeidas {
  std::vector<QString> nombres;
  std::vector<int> tipos;
  std::vector<std::vector<QVariant>> filas;

  // Position of a column by name, without regard to case; -1 when missing.
  int Columna(const QString& nombre) const;
  bool Vacia() const { return filas.empty(); }
  // Row r's value of a named column; an invalid QVariant when missing.
  QVariant Valor(size_t fila, const QString& columna) const;

  // A reader for Conexion::Ejecutar that fills this object.
  LectorResultado Lector();
};

}  // namespace zbt::ado
