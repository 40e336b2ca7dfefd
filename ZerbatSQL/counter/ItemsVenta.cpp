/*
 * Supplies the number handling, price rules and SQL text behind the lines of a sale. Typed values
 * become exact Decimal or Currency amounts, DecidirPrecio and LineaFueraDeLimites judge them, and
 * the Sentencia functions write them into statements. Nothing here runs SQL or shows a message:
 * callers get a value, a decision or a text and act on it. A refusal comes back as an empty
 * optional, a non-empty message or a decision type, so it must be checked before a statement is
 * built.
 */
#include "ZerbatSQL/counter/ItemsVenta.h"

#include <QRegularExpression>
#include <limits>

#include "ZerbatSQL/items/ValoresLinea.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

using zbt::ado::ValorSQL;
using zbt::vb::Currency;
using zbt::vb::Decimal;

namespace {

Decimal Cero() { return Decimal(); }

// Whole currency units, rounded down (towards minus infinity).
Currency Entero(const Currency& c) {
  const std::int64_t r = c.raw(), e = Currency::kScale;
  // Integer division cuts towards zero, so a negative remainder takes one more unit off: -1.5
  // gives -1 and then -2, while 1.5 gives 1.
  const std::int64_t q = r / e - ((r % e) < 0 ? 1 : 0);
  return Currency::fromRaw(q * e);
}

// When the exact conversion yields nothing, the amount goes through a double and may lose digits.
// That is enough for its one use, the wording of a refused limit.
Currency DeDecimal(const Decimal& d) { return d.toCurrency().value_or(Currency::fromDouble(d.toDouble())); }

QString Moneda(const Currency& c) { return zbt::vb::Format(QVariant::fromValue(c), QStringLiteral("Currency")); }

// The text of an exact number with "." as its point, as statements take it.
QString Numero(const QString& texto) { return zbt::ado::NumeroSQL(texto); }

}  // namespace

// The smaller of stock and pack size: with packs of 12, a stock of 50 proposes 12 and a stock of 3
// proposes 3. Zero or negative stock is returned as it is, so the result still needs checking.
Decimal CantidadPropuesta(const Decimal& ExistenciaGlobal, float UndEmpaque) {
  const Decimal empaque = Decimal::fromDouble(double(UndEmpaque));
  return ExistenciaGlobal < empaque ? ExistenciaGlobal : empaque;
}

// Numeric variants are converted exactly and anything else is parsed as text. Zero, negative and
// unreadable quantities all give nothing.
std::optional<Decimal> LeerCantidad(const QVariant& valor) {
  const QString texto = valor.toString().trimmed();
  auto d = zbt::vb::isExactNumber(valor) ? zbt::vb::exactDecimal(valor) : Decimal::parse(texto);
  if (!d || *d <= Cero()) return std::nullopt;
  return d;
}

// Reads the number at the start and ignores the rest: "12.5 kg" gives 12.5, "-3x" gives -3, and
// text that starts with no number gives 0.
Decimal NumeroInicial(const QString& texto) {
  static const QRegularExpression inicio(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
  const auto m = inicio.match(texto);
  if (!m.hasMatch()) return Cero();
  return Decimal::parse(m.captured().trimmed()).value_or(Cero());
}

QString TextoNumero(const Decimal& d) {
  QString t = d.toString();
  // Zeros are cut only after a decimal point: "2.500" becomes "2.5" and "3.00" becomes "3", but
  // "100" must stay whole.
  if (t.contains(QLatin1Char('.'))) {
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  }
  return t;
}

// Blank means no discount, while unreadable input gives nothing. 12.5 becomes 0.125. The range is
// not checked here; LineaFueraDeLimites does that.
std::optional<Currency> FraccionDePorcentaje(const QVariant& porcentaje) {
  if (porcentaje.toString().trimmed().isEmpty()) return Currency();
  const auto d = zbt::vb::exactDecimal(porcentaje);
  if (!d) return std::nullopt;
  // A hundredth of it on every digit, kept to four decimals as the line stores it.
  return (*d * *Decimal::parse(QByteArrayView("0.01"))).rounded(4).toCurrency();
}

// Reverses FraccionDePorcentaje except for digits lost in its rounding: 33.33335 is stored as
// 0.3333 and comes back as 33.33.
QString PorcentajeDeFraccion(const Currency& fraccion) {
  return (fraccion * Currency::fromRaw(100 * Currency::kScale)).toString();
}

// Works out the lowest acceptable price, then compares the net price with it: below it the sale is
// refused, otherwise it is saved or needs permission. Estado carries a warning about a missing
// sale price whatever the decision is.
DecisionPrecio DecidirPrecio(const PrecioItem& p) {
  DecisionPrecio d;
  Currency venta = p.PrecioVenta;
  // The lowest price on every digit: compared by its whole part, told as an amount.
  Decimal exacto;
  if (venta > Currency()) {
    const Decimal v = Decimal::fromCurrency(venta);
    // The limit is a fraction of the sale price: 1000 with 0.1 allows down to 900. On clearance,
    // or when PrecioMinimo exceeds the sale price, no reduction is allowed.
    exacto = p.PrecioMinimo > venta || p.Remate ? v : v - v * p.Limite;
  } else {
    venta = Currency();
    d.Estado = p.Remate ? QStringLiteral("ADVERTENCIA!!!. Producto en [REMATE] sin Precio de Venta")
                        : QStringLiteral("ADVERTENCIA!!!. Este producto no tiene Precio de Venta");
    exacto = Decimal::fromCurrency(p.Remate ? Currency() : p.PrecioMinimo);
  }
  const auto comoMonto = [](const Decimal& x) {
    const auto c = x.toCurrency();
    if (!c) zbt::vb::raiseOverflow();
    return *c;
  };
  const Currency minimo = comoMonto(exacto.rounded(4));
  d.Neto = p.ValorUnit * (Currency::fromRaw(Currency::kScale) - p.Descuento);
  // Both sides lose their decimals before the comparison: with a minimum of 899.70, a net of
  // 899.20 passes as 899 against 899, and 898.90 is refused. The message still quotes the minimum
  // with its decimals.
  if (Entero(d.Neto) < comoMonto(exacto.rounded(0, Decimal::Rounding::Floor))) {
    d.tipo = DecisionPrecio::Rechazar;
    d.Mensaje = p.Remate ? QStringLiteral("Este producto está en << REMATE >> \r\nEl precio mínimo es: ") + Moneda(minimo)
                         : QStringLiteral("El precio mínimo es: ") + Moneda(minimo) +
                               QStringLiteral(" Se está intentando vender en: ") + Moneda(d.Neto);
    return d;
  }
  // Permission is needed only when the net is below both the sale price and PrecioMinimo. With a
  // sale price of 1000, a limit of 0.2 and a PrecioMinimo of 900, a net of 850 needs permission
  // and 950 is saved.
  const bool sobreCosto = !(d.Neto < venta) || !(Entero(d.Neto) < Entero(p.PrecioMinimo));
  d.tipo = sobreCosto ? DecisionPrecio::Guardar : DecisionPrecio::Permiso;
  return d;
}

// The values must follow the order of the column list. n serves as Orden and as the end of
// IdSalida, so document "D7" with n = 3 gives "D7-3"; a repeated n would give two lines one
// IdSalida, and an update would change both. IVA is inserted as an SQL expression, not as a quoted
// value.
QString SentenciaNuevoItem(const QString& IdDoc, const QString& Codigo, const Decimal& Cant, const Currency& ValorUnit,
                           const Currency& Dto, long long n, bool ConIva) {
  return QStringLiteral("INSERT INTO itemssalidas \r\n(DocRelacionado, CodProducto, Cant, ValorUnit, DtoDir, IVA, Orden, IdSalida )\r\n"
                        "VALUES(") +
         QStringList{ValorSQL(IdDoc), ValorSQL(Codigo), Numero(Cant.toString()), Numero(ValorUnit.toString()),
                     Numero(Dto.toString()), IvaDelProductoSQL(Codigo, ConIva), QString::number(n),
                     ValorSQL(IdDoc + QLatin1Char('-') + QString::number(n))}
             .join(QStringLiteral(", ")) +
         QLatin1Char(')');
}

// DocRelacionado, Orden and IdSalida are left alone, so a line keeps its place and identity even
// when its product changes.
QString SentenciaCambioItem(const QString& IdSalida, const QString& Codigo, const Decimal& Cant, const Currency& ValorUnit,
                            const Currency& Dto, bool ConIva) {
  return QStringLiteral("UPDATE itemssalidas \r\nSET CodProducto = ") + ValorSQL(Codigo) + QStringLiteral(", Cant = ") +
         Numero(Cant.toString()) + QStringLiteral(", ValorUnit = ") + Numero(ValorUnit.toString()) +
         QStringLiteral(", DtoDir = ") + Numero(Dto.toString()) + QStringLiteral(", IVA = ") + IvaDelProductoSQL(Codigo, ConIva) +
         QStringLiteral("\r\nWHERE IdSalida = ") + ValorSQL(IdSalida);
}

// Returns the first objection found, or an empty text when the line is acceptable.
QString LineaFueraDeLimites(const Decimal& ValorUnit, const Currency& Dto) {
  // The rules of every item dialog's line (ValoresLinea.h), in this window's words.
  if (FallaDeValor(PapelValor::ValorUnitario, ValorUnit) != FallaValor::Ninguna)
    return QStringLiteral("El valor unitario no puede ser negativo");
  // A price beyond what an amount holds is refused, never taken as another number.
  if (!ValorUnit.toCurrency())
    return QStringLiteral("El valor unitario admite como máximo ") + Currency::fromRaw(std::numeric_limits<std::int64_t>::max()).toString();
  if (FallaDeValor(PapelValor::Descuento, Decimal::fromCurrency(Dto)) != FallaValor::Ninguna)
    return QStringLiteral("El descuento debe estar entre 0% y 100%");
  return {};
}

// The subtotal is computed in the query, discount included and IVA left out: 2 units at 1000 with
// 0.1 give 1800. The inner joins drop a line whose product is not in productos.
QString ConsultaExportarItems(const QString& IdDoc) {
  return QStringLiteral("SELECT CodProducto Codigo, CONCAT(NomProd, ' ', Marca, ' ', Referencia) Detalle, \r\n"
                        "       Cant, ValorUnit, DtoDir, (Cant*ValorUnit*(1-DtoDir)) Subtotal\r\n"
                        "FROM (documentossalida d JOIN itemssalidas i ON IdDocSal = DocRelacionado) \r\n"
                        "JOIN productos p ON i.CodProducto = p.IdProd \r\n"
                        "WHERE DocRelacionado = ") +
         ValorSQL(IdDoc) + QStringLiteral(" ORDER BY i.Orden ");
}

namespace {

// A limit above 100 % is refused and the old one kept.
void TomarLimite(const Decimal& valor, Decimal& limite, const char* mercancia, QStringList& avisos) {
  // Limits are fractions, so exactly 1 is accepted, and 1.2 is refused and reported as 120%.
  if (valor > *Decimal::parse(QStringLiteral("1"))) {
    avisos << QStringLiteral("No se permite un descuento mayor al 100% en Mercancia %1.\r\nValor digitado << %2% >>")
                  .arg(QString::fromUtf8(mercancia), PorcentajeDeFraccion(DeDecimal(valor)));
    return;
  }
  limite = valor;
}

}  // namespace

// Each limit is judged by itself: 0.3 and 1.5 update the first, keep the old second and return one
// message. An empty list means both were taken.
QStringList AplicarLimitesVenta(Decimal& MaxDesNal, Decimal& MaxDesImp, const Decimal& Nal, const Decimal& Imp) {
  QStringList avisos;
  TomarLimite(Nal, MaxDesNal, "Nacional", avisos);
  TomarLimite(Imp, MaxDesImp, "Importada", avisos);
  return avisos;
}
