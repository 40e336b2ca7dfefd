/*
 * Reads a field of the current row by index or by name, throwing ErrorReporte 3021 when there is
 * no current row and 3265 when there is no such field.
 */
#include "tests/ZbtReportes/apoyo/RegistrosPrueba.h"

#include "ZbtReportes/modelo/ErrorReporte.h"

namespace zbt::report::prueba {

QVariant RegistrosPrueba::valor(int indice) const {
  if (bof() || eof()) throw ErrorReporte(3021, QStringLiteral("No hay registro actual"));
  if (indice < 0 || indice >= campos_.size()) throw ErrorReporte(3265, QStringLiteral("No existe el campo"));
  // Positions count from 1, so position 1 reads filas_[0]. A row shorter than the field list gives
  // an invalid QVariant.
  return filas_[posicion_ - 1].value(indice);
}

QVariant RegistrosPrueba::valor(const QString& nombre) const {
  for (int i = 0; i < campos_.size(); ++i) {
    // The row is checked after the name matches, so an unknown name gives 3265 even without a
    // current row.
    if (campos_[i].compare(nombre, Qt::CaseInsensitive) == 0) return valor(i);
  }
  throw ErrorReporte(3265, QStringLiteral("No existe el campo %1").arg(nombre));
}

}  // namespace zbt::report::prueba
