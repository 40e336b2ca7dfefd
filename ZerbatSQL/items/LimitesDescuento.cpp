#include "ZerbatSQL/items/LimitesDescuento.h"

namespace {

// A limit above 100 % is refused and the old one kept.
bool Tomar(double valor, double& limite, const char* mercancia, QStringList& avisos) {
  if (valor > 1) {
    avisos << QStringLiteral("No se permite un descuento mayor al 100% en Mercancia %1.\r\nValor digitado << %2% >>")
                  .arg(QString::fromUtf8(mercancia))
                  .arg(valor * 100);
    return false;
  }
  limite = valor;
  return true;
}

}  // namespace

QStringList AplicarLimites(LimitesItems& limites, double nacional, double importado) {
  QStringList avisos;
  Tomar(nacional, limites.MaxDN, "Nacional", avisos);
  Tomar(importado, limites.MaxDI, "Importada", avisos);
  return avisos;
}
