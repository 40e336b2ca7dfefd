#include "ZerbatSQL/documents/AritmeticaCosteo.h"

#include "platform/vb/VbError.h"

namespace {

using zbt::vb::Currency;
using zbt::vb::Decimal;
using Entero = __int128;

// Quantities are held as whole numbers of ten-millionths: the widest scale a
// stock column of the schema carries.
constexpr int kEscalaCantidad = 7;

Entero Potencia10(int n) {
  Entero p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

Entero Escalado(const Decimal& d, int escala) {
  if (d.scale() > escala) zbt::vb::raiseOverflow();
  Entero v = 0;
  for (char c : d.digits()) {
    v = v * 10 + (c - '0');
    if (v > Potencia10(36)) zbt::vb::raiseOverflow();
  }
  v *= Potencia10(escala - d.scale());
  return d.negative() ? -v : v;
}

// n / d rounded to the nearest whole number, halves to the even one.
Entero DividirAlPar(Entero n, Entero d) {
  if (d < 0) n = -n, d = -d;
  Entero q = n / d, r = n % d;
  if (r < 0) q -= 1, r += d;
  const Entero doble = 2 * r;
  if (doble > d || (doble == d && (q % 2 != 0))) q += 1;
  return q;
}

QString TextoEntero(Entero v) {
  if (v == 0) return QStringLiteral("0");
  const bool negativo = v < 0;
  if (negativo) v = -v;
  QString s;
  while (v > 0) s.prepend(QChar(u'0' + int(v % 10))), v /= 10;
  return negativo ? QStringLiteral("-") + s : s;
}

}  // namespace

Currency PromedioPonderado(Currency anterior, const Decimal& existencia, Currency compra, const Decimal& cant) {
  const Entero e = Escalado(existencia, kEscalaCantidad), c = Escalado(cant, kEscalaCantidad);
  if (e + c == 0) zbt::vb::raiseDivisionByZero();
  const Entero resultado = DividirAlPar(Entero(anterior.raw()) * e + Entero(compra.raw()) * c, e + c);
  if (resultado > INT64_MAX || resultado < INT64_MIN) zbt::vb::raiseOverflow();
  return Currency::fromRaw(static_cast<int64_t>(resultado));
}

Decimal FactorGasto(Currency flete, Currency subtotal) {
  if (flete.raw() <= 0 || subtotal.raw() <= 0) return Decimal();
  // Scale the quotient until it holds seven significant digits, then round
  // the last one: the number of decimals follows the factor's size.
  const Entero n = flete.raw(), d = subtotal.raw();
  int decimales = 0;
  while (DividirAlPar(n * Potencia10(decimales), d) < Potencia10(6) && decimales < 30) ++decimales;
  Entero q = DividirAlPar(n * Potencia10(decimales), d);
  // A quotient that rounded up to eight digits (9999999.5) drops one.
  if (q >= Potencia10(7) && decimales > 0) q = DividirAlPar(n * Potencia10(--decimales), d);
  QString texto = TextoEntero(q);
  if (decimales > 0) {
    texto = texto.rightJustified(decimales + 1, u'0');
    texto.insert(texto.size() - decimales, u'.');
  }
  return *Decimal::parse(texto);
}

Decimal DecimalExacto(const QVariant& valor) {
  if (valor.isNull() || !valor.isValid() || valor.toString().trimmed().isEmpty()) return Decimal();
  const auto d = zbt::vb::exactDecimal(valor);
  if (!d) zbt::vb::raiseTypeMismatch();
  return *d;
}
