/*
 * Checks two discount fractions independently, so one can be refused while the other is stored.
 */
#include "ZerbatSQL/items/LimitesDescuento.h"

namespace {

using zbt::vb::Decimal;

// A limit above 100 % is refused and the old one kept.
bool Tomar(const Decimal& valor, Decimal& limite, const char* mercancia, QStringList& avisos) {
  // The test is strict: exactly 1 is taken, while 1.2 is refused and reported as 120%.
  if (valor > *Decimal::parse(QByteArrayView("1"))) {
    avisos << QStringLiteral("No se permite un descuento mayor al 100% en Mercancia %1.\r\nValor digitado << %2% >>")
                  .arg(QString::fromUtf8(mercancia))
                  .arg((valor * *Decimal::parse(QByteArrayView("100"))).toDouble());
    return false;
  }
  limite = valor;
  return true;
}

}  // namespace

// An empty list means both limits were replaced.
QStringList AplicarLimites(LimitesItems& limites, const Decimal& nacional, const Decimal& importado) {
  QStringList avisos;
  Tomar(nacional, limites.MaxDN, "Nacional", avisos);
  Tomar(importado, limites.MaxDI, "Importada", avisos);
  return avisos;
}
