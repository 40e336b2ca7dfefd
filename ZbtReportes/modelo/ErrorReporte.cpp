/*
 * Gives each error code its Spanish description and builds the exception text from number and
 * description.
 */
#include "ZbtReportes/modelo/ErrorReporte.h"

namespace zbt::report {

QString descripcionError(CodigoError codigo) {
  switch (codigo) {
    case CodigoError::ArgumentoNoValido: return QStringLiteral("Llamada a procedimiento o argumento no válido");
    case CodigoError::Desbordamiento: return QStringLiteral("Desbordamiento");
    case CodigoError::SubindiceFueraDeIntervalo: return QStringLiteral("El subíndice está fuera del intervalo");
    case CodigoError::TiposNoCoinciden: return QStringLiteral("No coinciden los tipos");
    case CodigoError::ClaveRepetida: return QStringLiteral("Esta clave ya está asociada a un elemento de esta colección");
  }
  // Reached only by a value outside the enumeration, which gets an empty description.
  return {};
}

ErrorReporte::ErrorReporte(CodigoError codigo) : ErrorReporte(static_cast<int>(codigo), descripcionError(codigo)) {}

// The message is built from the members, which relies on numero_ and descripcion_ being declared
// before mensaje_; code 6 gives "6: Desbordamiento".
ErrorReporte::ErrorReporte(int numero, QString descripcion)
    : numero_(numero),
      descripcion_(std::move(descripcion)),
      mensaje_(QStringLiteral("%1: %2").arg(numero_).arg(descripcion_).toUtf8()) {}

}  // namespace zbt::report
