/*
 * Readies a purchase for costing: it checks the date and the pending items, asks the user, then
 * writes tax rates, expenses and unit costs onto the items. PrepararCosteo runs the steps and
 * ReglasCosteo varies them between the two costing modes. The order matters, because the subtotal
 * may use the tax rate just written and the unit cost adds the expense just spread. No transaction
 * is opened here, so a stop halfway does not itself undo the earlier writes.
 */
#include "ZerbatSQL/documents/PreparacionCosteo.h"

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/AritmeticaCosteo.h"
#include "ZerbatSQL/documents/AvisosCosteo.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"

namespace {

using zbt::vb::Currency;
using zbt::vb::Decimal;
using A = AvisoCosteo;

QString Lineas(const QStringList& l) { return l.join(QStringLiteral("\r\n")); }
QString Texto(const QString& s) { return zbt::ado::ValorSQL(s); }
QString Num(const QVariant& v) { return zbt::ado::Literal(v); }

bool Simplificado(const Sesion& s) { return s.RegimenEmpresa.toUpper() == QLatin1String("SIMPLIFICADO"); }

// The document's totals as the expense spread and the unit costs need them.
struct Totales {
  Currency subTot, flete;
  Decimal dtoFin;
  QString contenedor;
};

std::optional<Totales> Totalizar(CompraACostear& c) {
  // Under the simplified regime with tax the subtotal carries the tax, since
  // the tax is part of what the goods cost.
  const QString suma = Simplificado(c.sesion) && c.ManejaIVA
                           ? QStringLiteral("( SUM( (Cant * ValorUnit) * (1 - IF(DtoDir IS NULL, 0, DtoDir)) * (1 + Iva)))")
                           : QStringLiteral("( Sum( (Cant * ValorUnit) * (1 - IF(DtoDir IS NULL, 0, DtoDir))            ))");
  // The filter is on the item's column, so a document without items gives no row, and no totals,
  // in spite of the LEFT JOIN. Two units at 100 with discount 0.1 and tax 0.19 add 180 to the
  // subtotal, or 214.2 when the tax is included.
  const auto rs = c.ed.OpenRS(
      Lineas({"SELECT IF(ISNULL(d.Flete), 0, d.Flete) Flete, IF(ISNULL(d.DtoFin), 0, d.DtoFin) DtoFin, Contenedor, " +
                  suma + " AS SubTot",
              "FROM documentosentrada d LEFT JOIN itemsentradas i ON IdDocEnt = DocRelacionado WHERE DocRelacionado = " +
                  Texto(c.IdDoc) + " GROUP BY DocRelacionado"}));
  if (!rs || rs->recordCount() == 0) return std::nullopt;
  return Totales{Currency::fromVariant(rs->value(u"SubTot")), Currency::fromVariant(rs->value(u"Flete")),
                 DecimalExacto(rs->value(u"DtoFin")), rs->value(u"Contenedor").toString()};
}

// The purchase's expenses over its items, by the document's method.
bool RepartirGastos(CompraACostear& c, const Totales& t) {
  const QString metodo = c.MetodoGasto.toUpper();
  if (metodo == QLatin1String("PORCENTAJE")) {
    // A container's purchase without expenses of its own keeps the expense
    // the container's costing put on its items.
    if (!t.contenedor.isEmpty() && t.flete.raw() <= 0) return true;
    // The factor comes from the document's expense and its subtotal; each item then takes it on
    // its discounted unit price, so dearer goods carry more of the expense.
    const Decimal factor = FactorGasto(t.flete, t.subTot);
    if (c.ed.ExecuteSQL(Lineas({"UPDATE itemsentradas AS I SET ",
                                "CostoFL = (ValorUnit *    (1 - DtoDir) * " + Num(QVariant::fromValue(factor)) + ")",
                                "WHERE DocRelacionado = " + Texto(c.IdDoc) + ";"})))
      return true;
    Avisar(A::Flete);
    return false;
  }
  if (metodo == QLatin1String("CUBICAJE") || metodo == QLatin1String("MANUAL")) {
    // The expenses typed on the items make the document's.
    const Currency flete = Currency::fromVariant(
        c.ed.ObtenerDato("SELECT SUM(cant*CostoFL) TotGasto FROM itemsentradas WHERE DocRelacionado = " +
                             Texto(c.IdDoc) + ";",
                         {}, {}, QStringLiteral("TotGasto"), QStringLiteral("'"), QString()));
    // Here the flow is reversed, from items to document. A failed write only leaves the shown
    // expense as it was and does not stop the costing; the totals in t keep the old expense, but
    // the step that follows reads only the final discount from them.
    if (c.ed.ExecuteSQL("UPDATE documentosentrada SET Flete = " + Num(QVariant::fromValue(flete)) +
                        " WHERE  IdDocEnt = " + Texto(c.IdDoc) + ";") &&
        c.MostrarFlete)
      c.MostrarFlete(flete.toString());
  }
  return true;
}

bool CostosUnitarios(CompraACostear& c, const Totales& t) {
  const bool simplificado = Simplificado(c.sesion);
  // Price 100, discount 0.1, tax 0.19 and expense 5 give Costo 90 * 1.19 + 5 = 112.1 under either
  // regime. The split differs: CostoIN 90 and CostoIM 17.1 normally, 107.1 and 0 under the
  // simplified regime. In both cases CostoIN + CostoIM + CostoFL equals Costo.
  return c.ed.ExecuteSQL(Lineas(
      {"UPDATE itemsentradas SET ", "Costo = (ValorUnit * (1 - DtoDir) * (1 + IVA)) + (CostoFL), ",
       "CostoIN = " + QString(simplificado ? "(ValorUnit * (1 - DtoDir) * (1 + IVA))" : "(ValorUnit * (1 - DtoDir))") + ", ",
       "CostoIM = " + QString(simplificado ? "0" : "(ValorUnit * (1 - DtoDir) *  IVA )") + ", ",
       "DtoFN = (ValorUnit * (1 - DtoDir) * " + Num(QVariant::fromValue(t.dtoFin)) + ") ",
       "WHERE DocRelacionado = " + Texto(c.IdDoc) + ";"}));
}

// The checks before anything of this document is written.
std::optional<QDate> FechaDelMes(CompraACostear& c) {
  if (c.Fecha.isNull() || c.Fecha.toString().trimmed().isEmpty()) return Avisar(A::SinFecha), std::nullopt;
  const QDate fecha = zbt::vb::CDate(c.Fecha).date();
  // The active month is held as year and month in two digits each, such as "2403", and the
  // document's date must fall in it.
  if (fecha.toString(QStringLiteral("yyMM")) != c.sesion.MesActivo)
    return Avisar(A::OtroMes, zbt::vb::Format(fecha, QStringLiteral("Short Date"))), std::nullopt;
  return fecha;
}

}  // namespace

// Both rule sets are built once and live until the program ends, so the reference may be kept.
// Their values are positional and must follow the field order of ReglasCosteo; a mode other than
// Ponderar gets the second set.
const ReglasCosteo& Reglas(ModoCosteo modo) {
  static const ReglasCosteo ponderar{{}, true, false, true, true, false, {"¿Desea ponderar costos ahora? Si / No "}};
  static const ReglasCosteo establecer{
      QStringLiteral("02_035"), false, true, false, false, true,
      {"Esta opción está prevista para costear estos productos por esta compra ignorando la existencia y el Costo "
       "anterior",
       "Es importante recordar que la mejor manera de << Costear >> La mercancía es por el método de Promedio "
       "Ponderado, ",
       "Solo se recomienda usar esta opción cuando el Costo Anterior está errado o por conveniencia en ocasiones poco "
       "usuales",
       "¿Realmente desea Costear estos productos por esta Compra? Si / No "}};
  return modo == ModoCosteo::Ponderar ? ponderar : establecer;
}

std::optional<QDate> PrepararCosteo(CompraACostear& c, const ReglasCosteo& reglas) {
  const auto fecha = FechaDelMes(c);
  if (!fecha) return std::nullopt;
  // Gives a row in costos to each product that lacks one, over the whole catalogue and not just
  // this purchase. It runs before the user is asked, and its result is not checked.
  c.ed.ExecuteSQL(Lineas({"INSERT INTO costos (CodProducto)", "SELECT p.IdProd",
                          "FROM productos p LEFT JOIN costos c ON p.IdProd = c.CodProducto ",
                          "WHERE ISNULL(c.CodProducto)"}));
  const QString pendientes =
      c.ed.ObtenerDato("SELECT COUNT(IdEntrada) Items FROM itemsentradas WHERE DocRelacionado = " + Texto(c.IdDoc) +
                           " AND NOT AfectoCosto;",
                       {}, {}, QStringLiteral("Items"), QStringLiteral("'"), QString())
          .toString();
  // An empty or non-numeric answer converts to 0 and is taken as nothing pending.
  if (pendientes.toLongLong() <= 0) {
    // A null date inside a filled optional means success with nothing to cost, so the caller must
    // tell it apart from both nullopt and a real date.
    if (reglas.sinItemsEsExito) return QDate();
    return Avisar(A::YaCosteada), std::nullopt;
  }
  const QString respuesta =
      zbt::ui::dialogs().inputBox(Lineas(reglas.confirmacion), QStringLiteral("Advertencia"), QString());
  // Only "si", in any case and with spaces around it, goes on; any other answer stops without a
  // warning and before the items are touched.
  if (respuesta.trimmed().toUpper() != QLatin1String("SI")) return std::nullopt;

  const QString conIVA = c.ManejaIVA ? QStringLiteral("-1") : QStringLiteral("0");
  // User variables belong to the database connection, so statements that rely on them must run on
  // this same one.
  if (reglas.enviaVariables &&
      !c.ed.ExecuteSQL("SET @RegimenEmp = " + Texto(c.sesion.RegimenEmpresa) + ", @DocumGra = " + conIVA))
    return Avisar(A::Variables), std::nullopt;
  // The rate is copied from the product's tariff, or set to 0 when the document carries no tax.
  // The joins are inner, so an item whose product has no matching tariff keeps the rate it had.
  // This must precede Totalizar, which can read that rate.
  if (!c.ed.ExecuteSQL(Lineas({"UPDATE (productos p JOIN itemsentradas i  ON p.IdProd = i.CodProducto) JOIN tarifas t "
                               "ON p.IVA = t.IdTar",
                               "SET i.IVA =  IF(" + conIVA + ", t.PorIVA, 0) WHERE i.DocRelacionado = " +
                                   Texto(c.IdDoc) + (reglas.tarifaSoloPendientes ? " AND NOT i.AfectoCosto" : "")})))
    return Avisar(A::Tarifas), std::nullopt;
  // Covers the whole table, not only this document.
  c.ed.ExecuteSQL(QStringLiteral("UPDATE documentosentrada SET Contenedor = ''  WHERE ISNULL(Contenedor);"));
  const auto totales = Totalizar(c);
  if (!totales) return Avisar(A::Totales), std::nullopt;
  if (!RepartirGastos(c, *totales)) return std::nullopt;
  if (!CostosUnitarios(c, *totales)) return Avisar(A::Preparar), std::nullopt;
  return fecha;
}
