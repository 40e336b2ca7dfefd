/*
 * Adds up grid cells per field index and answers queries about them as currency. Each addend lands
 * in one of three partial sums: scaled integer, wide decimal or double. They are joined only when
 * a total is read, so adding stays cheap. A pass must reset the columns first, then feed the
 * cells; reading changes nothing.
 */
#include "ZerbatSQL/controls/TotalesRejilla.h"

#include "platform/vb/VbError.h"

using zbt::vb::Currency;
using zbt::vb::Decimal;

// Adds to the ten-thousandths unless the sum leaves the currency range.
bool SumaExacta::sumarRaw(int64_t raw) {
  int64_t suma;
  // The builtin stores a wrapped result on overflow, so raw_ changes only after success and the
  // caller can still send the same addend to the wide sum.
  if (__builtin_add_overflow(raw_, raw, &suma)) return false;
  raw_ = suma;
  return true;
}

void SumaExacta::sumarAncho(const Decimal& d) {
  if (const auto c = d.toCurrency(); c && sumarRaw(c->raw())) return;
  ancho_ = hayAncho_ ? ancho_ + d : d;
  hayAncho_ = true;
}

void SumaExacta::sumar(const QVariant& n) {
  switch (n.typeId()) {
    case QMetaType::LongLong: {
      int64_t raw;
      if (!__builtin_mul_overflow(n.toLongLong(), Currency::kScale, &raw) && sumarRaw(raw)) return;
      // Too large once scaled, or raw_ is full: the integer goes through its decimal text, which
      // keeps all digits where a double could round.
      sumarAncho(*Decimal::parse(QByteArrayView(QByteArray::number(n.toLongLong()))));
      return;
    }
    case QMetaType::Double:
      // A double column holds no money (amounts come as exact numbers): its
      // cells add up as doubles, as they always did.
      dobles_ += n.toDouble();
      hayDobles_ = true;
      return;
    default:
      break;
  }
  if (n.typeId() == qMetaTypeId<Currency>()) {
    const Currency c = n.value<Currency>();
    if (sumarRaw(c.raw())) return;
    sumarAncho(Decimal::fromCurrency(c));
    return;
  }
  if (n.typeId() == qMetaTypeId<Decimal>()) sumarAncho(n.value<Decimal>());
}

Decimal SumaExacta::valor() const {
  Decimal suma = Decimal::fromCurrency(Currency::fromRaw(raw_));
  if (hayAncho_) suma += ancho_;
  if (hayDobles_) suma += Decimal::fromDouble(dobles_);
  return suma;
}

void TotalesRejilla::Reiniciar(int campos) {
  // Columns from campos upward keep their earlier totals.
  for (int i = 0; i < campos && i < kIndices; ++i) t_[size_t(i)] = TotalColumna{};
}

void TotalesRejilla::Sumar(int idx, const QVariant& numero) {
  if (idx < 0 || idx >= kIndices || !numero.isValid()) return;
  TotalColumna& t = t_[size_t(idx)];
  t.numerica = true;
  t.suma.sumar(numero);
  ++t.cuenta;
}

Currency TotalesRejilla::Valor(int32_t Operacion, int idx) const {
  if (idx < 0 || idx >= kIndices || Operacion < 0 || Operacion > 5) return {};
  const TotalColumna& t = t_[size_t(idx)];
  if (!t.numerica) return {};
  try {
    switch (Operacion) {
      case 0:
        return Currency::fromRaw(Currency::kScale);
      case 1:
        return zbt::vb::CCur(QVariant::fromValue(t.suma.valor()));
      case 2:
        return Currency::fromRaw(t.cuenta * Currency::kScale);
      case 3:
        if (t.cuenta <= 0) return {};
        // The sum is narrowed to currency before the division, so a sum out of range gives 0 even
        // if the average would fit. A sum of 10 over 4 cells gives 2.5.
        return zbt::vb::CCur(QVariant::fromValue(t.suma.valor())) / Currency::fromRaw(t.cuenta * Currency::kScale);
      default:
        return {};
    }
  } catch (const zbt::vb::VbError&) {
    return {};
  }
}
