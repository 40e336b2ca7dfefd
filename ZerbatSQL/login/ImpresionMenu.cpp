/*
 * Keeps one replaceable print function in a function-local static, built on first use, so
 * installing it during another file's static initialisation works too.
 */
#include "ZerbatSQL/login/ImpresionMenu.h"

namespace {

ImprimirReporteMenu& Impresion() {
  static ImprimirReporteMenu imprimir;
  return imprimir;
}

}  // namespace

void InstalarImpresionMenu(ImprimirReporteMenu imprimir) { Impresion() = std::move(imprimir); }

void ImprimirDesdeMenu(const ContextoVentana& Contexto, const QString& NombreBase,
                       const zbt::recordset::RecordsetPtr& Datos) {
  if (Impresion()) Impresion()(Contexto, NombreBase, Datos);
}
