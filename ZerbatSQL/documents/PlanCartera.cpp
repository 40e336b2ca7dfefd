/*
 * Loads what the credit control needs for a sale on credit: the client's plan and limit, then his
 * balance, then the amount authorised for the document. CargarPlanCartera drives that order and
 * fills two structures of the caller, PlanCliente with rules and amounts and EstadoCredito with
 * the payment form and the term.
 */
#include "ZerbatSQL/documents/PlanCartera.h"

#include "ZerbatSQL/contexto/Mensajes.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::ValorSQL;
using zbt::vb::Currency;

namespace {

// Any non-zero number counts as set, -1 as well as 1; a null converts to 0 and so counts as not
// set.
bool Marca(const QVariant& v) { return v.toInt() != 0; }

bool LeerPlan(zbt::ado::ZbtADO& ed, const QString& tercero, EstadoCredito& credito, PlanCliente& plan) {
  const auto rs = ed.OpenRS(QStringLiteral("SELECT c.IdCliente, c.Cartera, c.Cupo, c.Plazo, p.* FROM clientes c JOIN "
                                           "planescartera p ON c.CodPlan = p.IdPlan WHERE IdCliente = ") +
                            ValorSQL(tercero));
  // Only a failed query clears the code; a client without a plan row returns true below, with the
  // earlier code and the strict defaults of PlanCliente still in place.
  if (!rs) {
    plan.CodPlan.clear();
    return false;
  }
  if (rs->recordCount() <= 0) return true;
  rs->moveFirst();
  plan.CodPlan = rs->value(u"IdPlan").toString();
  MensajeEstado(QStringLiteral("Codigo de plan: ") + plan.CodPlan, 1);
  plan.EnCartera = Marca(rs->value(u"Cartera"));
  plan.CupoAsignado = zbt::vb::CCur(rs->value(u"Cupo"));
  credito.PlazoCliente = rs->value(u"Plazo").toInt();
  plan.ControlCupo = Marca(rs->value(u"ControlCupo"));
  plan.PrimeroContado = Marca(rs->value(u"PrimeroContado"));
  plan.ExigirSaldoCero = Marca(rs->value(u"ExigirSaldoCero"));
  plan.ExigirMoraCero = Marca(rs->value(u"ExigirMoraCero"));
  plan.RequiereAut = Marca(rs->value(u"RequiereAut"));
  return true;
}

}  // namespace

QString ConsultaSaldoCartera(const QString& tercero, const DocumentoCredito& doc) {
  const QString origen = QStringLiteral(
      "FROM (((transacciones t JOIN diario d ON IdTransaccion = CodTransaccion) JOIN puc p ON d.Cuenta = p.Codigo) "
      "JOIN subcuentas s ON p.SubCta = s.IdSubCuenta) ");
  const QString donde = QStringLiteral("WHERE t.Ok AND NOT (t.ANULADO) AND s.ManejaSaldosIniciales AND d.Tercero = ") +
                        ValorSQL(tercero) + QStringLiteral(" GROUP BY d.Tercero");
  const QString columnas = QStringLiteral("SELECT d.Tercero, SUM(d.Debito) Debitos, SUM(d.Credito) Creditos, SUM(d.Debito - d.Credito)");
  if (doc.esNuevo) return columnas + QStringLiteral(" Saldo ") + origen + donde;
  // Subquery q gives one row with the document's own debits, repeated on each joined journal line,
  // hence MAX and not SUM; IFNULL covers a document with no posting. Debits 500, credits 200 and
  // an own posting of 100 give 500 - 200 - 100 = 200.
  return columnas + QStringLiteral(" - IFNULL(MAX(q.TotalContab), 0) Saldo ") + origen +
         QStringLiteral("LEFT JOIN (SELECT d.Tercero, SUM(d.Debito) TotalContab ") + origen +
         QStringLiteral("WHERE s.ManejaSaldosIniciales AND TipoComprobante = ") + ValorSQL(doc.tipoDoc) +
         QStringLiteral(" AND NumeroComp = ") + ValorSQL(doc.numero ? doc.numero->texto : QString()) +
         QStringLiteral(" GROUP BY d.Tercero) q ON d.Tercero = q.Tercero ") + donde;
}

Currency ValorAutorizado(zbt::ado::ZbtADO& ed, const QString& IdDoc, bool& Existe) {
  Existe = false;
  const auto rs = ed.OpenRS(QStringLiteral("SELECT ValorAut FROM documentossal_aut WHERE IdDoc = ") + ValorSQL(IdDoc));
  if (!rs || rs->recordCount() <= 0) return Currency();
  rs->moveFirst();
  Existe = true;
  return zbt::vb::CCur(rs->value(u"ValorAut"));
}

bool CargarPlanCartera(zbt::ado::ZbtADO& ed, const DocumentoCredito& doc, EstadoCredito& credito, PlanCliente& plan) {
  const QString codPlan = plan.CodPlan;
  // Clears what an earlier document left, so a cash sale ends with zero amounts and default rules;
  // only the code survives.
  plan = PlanCliente{};
  plan.CodPlan = codPlan;
  if (doc.TablaPri.toLower() != QLatin1String("documentossalida") || !doc.formaPago) return true;
  credito.IdxCampoFP = doc.formaPago->indice;
  credito.VariableFP = ClaseFormaPago(ed, doc.formaPago->texto);
  if (credito.VariableFP != QLatin1String("CREDITO")) return true;
  const QString tercero = doc.tercero ? doc.tercero->texto : QString();
  if (!LeerPlan(ed, tercero, credito, plan)) return false;
  const auto saldo = ed.OpenRS(ConsultaSaldoCartera(tercero, doc));
  if (!saldo) {
    if (plan.ExigirSaldoCero) return false;
    // The whole limit counts as available, and the authorised amount stays at zero because this
    // return comes before it is read.
    plan.CupoDisponible = plan.CupoAsignado;
    return true;
  }
  if (saldo->recordCount() <= 0) {
    MensajeEstado(QStringLiteral("Este cliente no tiene historial en Cartera"), 1);
  } else {
    saldo->moveFirst();
    plan.SaldoActual = zbt::vb::CCur(saldo->value(u"Saldo"));
  }
  // Limit 1000 and balance 300 leave 700; a balance above the limit makes the result negative.
  plan.CupoDisponible = plan.CupoAsignado - plan.SaldoActual;
  bool existe = false;
  plan.ValorAutorizado = ValorAutorizado(ed, doc.idDoc, existe);
  return true;
}
