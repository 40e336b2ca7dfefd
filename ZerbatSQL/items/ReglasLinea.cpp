/*
 * Works out a counter-sale line in fixed-point Currency, so prices and discounts carry no binary
 * rounding, and judges its quantity against the stock.
 */
#include "ZerbatSQL/items/ReglasLinea.h"

#include "ZerbatSQL/contexto/Conversiones.h"
#include "platform/vb/Numbers.h"

using zbt::vb::Currency;

namespace {
// Exactly 1 as a raw scaled integer.
const Currency kUno = Currency::fromRaw(Currency::kScale);
}

Currency LineaItem::ValorAnterior() const { return cantAnt * valorUnitAnt * (kUno - dtoAnt); }

Existencia JuzgarExistencia(const LineaItem& l, const ExistenciaLinea& e, Currency& faltante) {
  faltante = Currency();
  const Currency cubre = e.local + l.cantAnt;
  if (l.cant <= cubre) return Existencia::Alcanza;
  // The shortage is against the point's stock even when the total covers it: local 3, previous 2
  // and quantity 8 record 3.
  if (e.manejaExistencia) faltante = l.cant - cubre;
  if (l.cant <= e.global + l.cantAnt) return Existencia::SoloGlobal;
  return !e.manejaExistencia || e.autoServicio ? Existencia::SinAviso : Existencia::Preguntar;
}

Currency ParteEntera(Currency v) {
  const int64_t r = v.raw(), escala = Currency::kScale;
  // Integer division truncates towards zero, so a negative remainder takes one more off: -1.50
  // gives -2, not -1.
  const int64_t entero = r / escala - (r % escala < 0 ? 1 : 0);
  return Currency::fromRaw(entero * escala);
}

Currency PrecioNeto(Currency valorUnit, Currency dto) { return ParteEntera(valorUnit * (kUno - dto)); }

Currency MontoLeido(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::QString:
      return ConvertirAMoneda(v.toString());
    case QMetaType::Double:
    case QMetaType::Float:
      // A double keeps the amount it was given to four decimals, no more.
      return Currency::fromDouble(v.toDouble());
    default:
      return Currency::fromVariant(v);
  }
}
