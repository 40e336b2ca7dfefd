/*
 * Keeps the field names, the rows and one position that starts on the first row. Moving stores the
 * position unchecked; bof and eof judge it afterwards, and valor relies on them before it touches
 * a row.
 */
#pragma once
// A host record set held in memory, as the host's adapters present theirs.
#include <QList>
#include <QStringList>
#include <QVariant>

#include "ZbtReportes/modelo/Registros.h"

namespace zbt::report::prueba {

class RegistrosPrueba : public Registros {
 public:
  RegistrosPrueba(QStringList campos, QList<QVariantList> filas) : campos_(std::move(campos)), filas_(std::move(filas)) {}

  int RecordCount() const override { return static_cast<int>(filas_.size()); }
  // With 3 rows, position 0 is before the start and 4 is past the end. An empty set is both at
  // once, whatever its position.
  bool bof() const override { return filas_.isEmpty() || posicion_ < 1; }
  bool eof() const override { return filas_.isEmpty() || posicion_ > filas_.size(); }
  void moverA(int posicion) override { posicion_ = posicion; }
  int cantidadCampos() const override { return static_cast<int>(campos_.size()); }
  // An index out of range gives an empty name, not an error.
  QString nombreCampo(int indice) const override { return campos_.value(indice); }
  QVariant valor(int indice) const override;
  QVariant valor(const QString& nombre) const override;
  // Lets a test see where the code under test has moved the set.
  int posicion() const { return posicion_; }

 private:
  QStringList campos_;
  QList<QVariantList> filas_;
  int posicion_ = 1;
};

}  // namespace zbt::report::prueba
