// What follows a document's save, once it is committed: the split payment,
// the items' quantities and tax rates, a purchase's costing and its price
// review, the follow-up of its family, and the posting to the ledger as the
// company's posting method says. One table of steps run in order; a step
// that answers false ends the run. Nothing here undoes the save: each
// statement commits on its own, and a document left uncosted or unposted
// stays saved for the cost tools and the accounting interface.
#include <QGuiApplication>

#include "ZerbatSQL/accounting/PosteoPorVista.h"
#include "ZerbatSQL/containers/cContenedor.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/general/ComprobanteContable.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Currency.h"

namespace {

using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

QString Lineas(const QStringList& l) { return l.join(QStringLiteral("\r\n")); }

// The comparison is exact, so it relies on the table name being lower case already.
bool EsEntrada(const QString& tabla) { return tabla == QLatin1String("itemsentradas"); }

// The run's own state: the key and whether the document may be posted.
struct Corrida {
  frmDocumentosES& v;
  zbt::ado::ZbtADO& ed;
  Sesion& sesion;
  QString llave;
  QString tabla;  // the items' table, lower case
  // Set by Costeo and read by Compuerta, which holds back the posting while it is false.
  bool costeado = false;
};

// A statement the run cannot go on without: told with the server's words.
bool Ejecutar(Corrida& c, const QString& sql, const QString& que) {
  // A false answer goes straight back through the step and ends the run, so costing, follow-up and
  // posting are skipped; updates made by earlier steps stay.
  if (c.ed.ExecuteSQL(sql)) return true;
  zbt::ui::message(QStringLiteral("El documento quedó guardado, pero no se pudo actualizar ") + que +
                       QStringLiteral(" de sus items; no se costeó ni se contabilizó.\r\n") + c.ed.LastErrorDesc(),
                   Buttons::Ok, Icon::Exclamation, QStringLiteral("Después de guardar"));
  return false;
}

bool Cantidades(Corrida& c) {
  // Only documents entered per box have their quantity derived here; for the others, and for type
  // EM, the stored Cant stands.
  if (!c.v.FUENTE || c.v.FUENTE->ID().toUpper() == QLatin1String("EM") ||
      c.v.TipoESActual().toUpper() != QLatin1String("PORCAJA"))
    return true;
  // The quantity is boxes times units per box: 3 boxes of 12 give Cant 36. Entry lines already
  // marked AfectoCosto keep the quantity they were costed with.
  return Ejecutar(c,
                  "UPDATE " + zbt::ado::NombreSQL(c.tabla) + " i SET i.Cant = i.CantCajas * i.UndEmp WHERE i.DocRelacionado = " +
                      zbt::ado::ValorSQL(c.llave) + (EsEntrada(c.tabla) ? " AND NOT i.AfectoCosto" : ""),
                  QStringLiteral("las cantidades"));
}

bool TarifasIVA(Corrida& c) {
  const QString donde = "WHERE DocRelacionado = " + zbt::ado::ValorSQL(c.llave) + " ";
  // Entry lines that already affected costs keep their rate; exits have no such filter, so all
  // their lines are updated.
  const QString pendientes = EsEntrada(c.tabla) ? QStringLiteral("AND NOT i.AfectoCosto") : QString();
  QString sql;
  if (c.v.FUENTE->ManejaIVA()) {
    // Outside the common regime exits charge no tax; purchases keep theirs.
    const bool comun = c.sesion.RegimenEmpresa.toUpper() == QLatin1String("COMUN");
    // The rate is reached through the product: its IVA matches a tarifas key, whose PorIva is
    // copied to the line. Both joins are inner, so a line whose product or rate is not found keeps
    // the value it had.
    sql = Lineas({"UPDATE (" + zbt::ado::NombreSQL(c.tabla) + " i JOIN productos p ON i.CodProducto = p.IdProd)",
                  "JOIN tarifas t ON p.IVA = t.IdTar",
                  comun || EsEntrada(c.tabla) ? QStringLiteral("SET i.iva = t.PorIva ") : QStringLiteral("SET i.iva = 0 "),
                  donde, pendientes + ";"});
  } else {
    sql = Lineas({"UPDATE " + zbt::ado::NombreSQL(c.tabla) + " i ", "SET IVA = 0", donde + pendientes});
  }
  return Ejecutar(c, sql, QStringLiteral("el IVA"));
}

// Whether an import purchase may be costed now: its rate, its container
// costed, its items generated from it unchanged. nullopt ends the whole run.
std::optional<bool> ImportacionLista(Corrida& c, const zbt::recordset::Recordset& r) {
  const QString contenedor = r.value(u"Contenedor").toString().trimmed();
  // A CO purchase needs only a rate above zero; the container checks below are for the other
  // types. A false answer skips the costing but lets the run go on, unlike nullopt.
  if (c.v.FUENTE->ID().toUpper() == QLatin1String("CO")) {
    if (c.v.TasaCambioActual() > zbt::vb::Currency()) return true;
    zbt::ui::message(QStringLiteral("No ha especificado una Tasa de Cambio Vàlida para esta compra"));
    return false;
  }
  if (contenedor.isEmpty()) {
    zbt::ui::message(QStringLiteral("Esta es una compra importada pero no ha especificado un contenedor valido"));
    return false;
  }
  cContenedor k;
  k.setTipoEmpresa(c.sesion.CodTipoEmpresa);
  k.ED = &c.ed;
  k.setIdConte(contenedor);
  if (!k.AfectoCostos()) return zbt::ui::message(QStringLiteral("Este contenedor no ha Afectado Costos")), false;
  // The stored quantity must equal boxes times units per box. With 36 stored and 3 boxes of 12 it
  // passes; with 40 stored, or no box total at all, the purchase is not costed.
  const QVariant cant = r.value(u"TotCant"), vCant = r.value(u"vTotCant");
  if (vCant.isNull() || zbt::vb::CCur(cant) != zbt::vb::CCur(vCant))
    return zbt::ui::message(QStringLiteral("Este documento no ha sido Generado")), false;
  const QVariant vTot = r.value(u"vTotDoc");
  const zbt::vb::Currency diferencia = zbt::vb::CCur(r.value(u"TotDoc")) - zbt::vb::CCur(vTot);
  // Currency keeps four decimals as an integer scaled by 10,000, so raw 10000 is 1.0000. Line
  // totals of 500.00 against 500.75 pass, as does a difference of exactly 1; 500.00 against 501.50
  // stops the run.
  if (vTot.isNull() || diferencia > zbt::vb::Currency::fromRaw(10000) || diferencia < zbt::vb::Currency::fromRaw(-10000)) {
    zbt::ui::message(
        "Este documento se generó con errores. \r\nEs probable que haya efectuado modificaciones en la cantidad de "
        "bultos o la unidad de empaque despues de haber generado y costeado el contenedor. \r\nSi es así deberá costear "
        "y generar nuevamente.\r\n\r\nNOTA: No se reprocesará el interface contable hasta que corrija este inconveniente");
    return std::nullopt;
  }
  return true;
}

bool Costeo(Corrida& c) {
  // Type AC goes through costing even when its document type does not affect costs.
  if (c.v.FUENTE->ID().toUpper() != QLatin1String("AC") && !c.v.FUENTE->AfectaCostos()) return true;
  // Exits have nothing to weigh here: they are marked as costed at once so that Compuerta lets
  // them through.
  if (!EsEntrada(c.tabla)) return c.costeado = true;
  // One row for the purchase with its origin and both pairs of totals. A stored origin wins; a
  // blank one becomes IMP when the container is found in contenedores and NAL otherwise. The
  // expected value uses the container's rate for CO and the document's rate for other types. The
  // left joins keep the row even without container or items.
  const auto rs = c.ed.OpenRS(Lineas(
      {"SELECT IdDocEnt, TipoDocumento, NumeroDoc, ",
       "       IF(ISNULL(OrigenCompra) OR OrigenCompra = '', IF(ISNULL(c.SALIDA), 'NAL', 'IMP'), OrigenCompra) OrigenCompra, ",
       "       IF(ISNULL(c.SALIDA), '', c.Salida) Contenedor, ", "       d.TasaCambio,",
       "       SUM(i.Cant)TotCant, SUM(CantCajas * UndEmp)vTotCant, ", "       SUM(i.Cant * i.valorUnit) TotDoc, ",
       "       SUM(i.CantCajas * i.UndEmp * i.CostoUS * IF(d.TipoDocumento = 'CO', c.TasaCambio, d.TasaCambio))vTotDoc ",
       "FROM (documentosentrada d LEFT JOIN contenedores c ON d.Contenedor = c.SALIDA) ",
       "LEFT JOIN itemsentradas i ON IdDocEnt = DocRelacionado ", "WHERE IdDocEnt = " + zbt::ado::ValorSQL(c.llave) + " ",
       "GROUP BY IdDocEnt; "}));
  // Without the row costeado stays false, but the run goes on, so the follow-up still happens
  // before Compuerta decides on the posting.
  if (!rs || rs->recordCount() == 0) {
    zbt::ui::message(rs ? QStringLiteral("Ocurrio un error determinando el tipo de Compra!")
                        : QStringLiteral("Ocurrio un error determinando el tipo de Compra"));
    return true;
  }
  c.v.OrigenCompra = rs->value(u"OrigenCompra").toString().trimmed();
  bool costear = true;
  if (c.v.OrigenCompra.toUpper() == QLatin1String("IMP")) {
    // The rate must be set before ImportacionLista, which reads it back through TasaCambioActual
    // for CO purchases.
    c.v.FijarTasaCambio(zbt::vb::CCur(c.v.Botones->Field(QStringLiteral("TasaCambio"), 0)));
    const auto lista = ImportacionLista(c, *rs);
    if (!lista) return false;
    costear = *lista;
  }
  if (costear) c.costeado = c.v.PonderarCostos(c.llave, c.v.OrigenCompra);
  // The permission is checked first, so a user without it is not asked about prices.
  if (AutorizarProcedimiento(c.sesion, QStringLiteral("03_200"), 5, {}, QStringLiteral("Ignorar")) &&
      zbt::ui::message(QStringLiteral("¿Desea revisar precios de venta ahora?"), Buttons::YesNo) == Answer::Yes)
    c.v.LiquidarPreciosVenta();
  return true;
}

bool Seguimiento(Corrida& c) {
  const QString objeto = c.v.SQLform.toUpper();
  if (objeto == QLatin1String("01_TRASLADOSSALIDA")) c.v.EfectuarTraslado(QStringLiteral("REVISAR"));
  const bool cotizacion = objeto == QLatin1String("02_COTIZACIONES") || objeto == QLatin1String("03_COTIZACIONES") ||
                          objeto == QLatin1String("03COTIZACIONES");
  const auto items = c.v.Botones->cr2();
  // The conditions run left to right: the user is asked only for a quotation with items when the
  // company requires approval, and the update runs only after Yes. The message below therefore
  // appears only when that update fails.
  if (cotizacion && c.sesion.RequerirAprobacionCT && items && items->recordCount() > 0 &&
      zbt::ui::message(QStringLiteral("¿Desea Aprobar esta Cotizacion"), Buttons::YesNo, Icon::None,
                       QStringLiteral("Aprobar documento...")) == Answer::Yes &&
      !c.ed.ExecuteSQL("UPDATE documentossalida SET Aprobado = -1 WHERE IdDocSal = " + zbt::ado::ValorSQL(c.llave)))
    zbt::ui::message(QStringLiteral("No se pudo Aprobar el Documento"));
  return true;
}

bool Compuerta(Corrida& c) {
  // Types that do not affect costs pass regardless; the others need costeado, which stays false
  // when an import was not ready or its costing failed.
  if (!c.v.FUENTE->AfectaCostos() || c.costeado) return true;
  zbt::ui::message(QStringLiteral("Este documento no se puede contabilizar en este momento porque no ha ponderado costos"));
  return false;
}

// A document that posts nothing now but was posted before with a value:
// its old lines go, with the permission to remove them.
void TotalCero(Corrida& c, const QString& tipo) {
  const auto rs = c.v.Botones->ConjuntoDatos();
  if (!rs || rs->fieldIndex(u"NumeroDoc") < 0) return;
  // The earlier posting is found by voucher type and number, not by the document's key. Amounts
  // are totalled after multiplying by Cambio, so a debit of 100 at 2 counts as 200.
  const auto previo = c.ed.OpenRS(Lineas(
      {"SELECT t.IdTransaccion, t.Ok, ", "       SUM(Debito*Cambio) TotalDeb, ", "       SUM(Credito*Cambio) TotalCre, ",
       "       ABS(SUM((Debito-Credito)*Cambio)) Diferencia ",
       "FROM transacciones t LEFT JOIN diario ON IdTransaccion = COdtransaccion ",
       "WHERE TipoComprobante = " + zbt::ado::ValorSQL(tipo) + " AND t.NumeroComp = " +
           zbt::ado::ValorSQL(rs->value(u"NumeroDoc").toString()) + " GROUP BY IdTransaccion; "}));
  if (!previo || previo->recordCount() == 0 || previo->value(u"IdTransaccion").isNull()) return;
  const zbt::vb::Currency total = zbt::vb::CCur(previo->value(u"TotalDeb"));
  if (total <= zbt::vb::Currency()) return;
  // Only the diario lines are deleted; the transacciones row stays.
  if (AutorizarProcedimiento(c.sesion, QStringLiteral("01_054"), 5))
    c.ed.ExecuteSQL("DELETE FROM diario WHERE CodTransaccion = " +
                    zbt::ado::ValorSQL(previo->value(u"IdTransaccion").toString()));
  else
    zbt::ui::message(QStringLiteral("El total de este documento e cero pero ya estaba contabilizado por valor de ") +
                     total.toString());
}

// Each path answers false, which cuts nothing short because this is the last step.
bool Contabilizar(Corrida& c) {
  const QString metodo = c.sesion.MetodoContable.trimmed().toUpper();
  if (metodo != QLatin1String("AUTO") && metodo != QLatin1String("AUTO_MUDO")) return false;
  const bool mudo = c.sesion.MetodoContable.toUpper() == QLatin1String("AUTO_MUDO");
  const auto rs = c.v.Botones->ConjuntoDatos();
  if (!rs || rs->fieldIndex(u"TipoDocumento") < 0) return false;
  const QString tipo = rs->value(u"TipoDocumento").toString();
  // The window and its document type take the type of the stored record before the voucher
  // settings are looked up by it.
  c.v.FijarTipoDocActual(tipo);
  c.v.FUENTE->setID(tipo);
  QString vista;
  // The call fills vista as well as returning the group; an empty view or the group ERROR ends the
  // step without a message.
  const QString grupo = LeerComprobanteContable(c.ed, tipo, vista);
  if (vista.isEmpty() || grupo.toUpper() == QLatin1String("ERROR")) return false;
  // The callback is the confirmation: in silent mode it answers yes without showing the question.
  const auto r = ContabilizarPorVista(c.ed, c.v.Contexto().sesion, vista, c.llave, grupo, mudo, [mudo] {
    return mudo || zbt::ui::message(QStringLiteral("Desea Contabilizar este Documento"), Buttons::YesNo, Icon::None,
                                     QStringLiteral("Interface Contable")) == Answer::Yes;
  });
  switch (r.resultado) {
    case ResultadoPosteo::SinVista:
      if (!mudo) zbt::ui::message(QStringLiteral("El documento no se contabilizó"));
      return false;
    case ResultadoPosteo::NoAbrio:
      QGuiApplication::restoreOverrideCursor();
      zbt::ui::message(QStringLiteral("Ocurrio un Error Abriendo el DataSet"));
      return false;
    case ResultadoPosteo::SinFilas: TotalCero(c, tipo); return false;
    case ResultadoPosteo::Declinado: return false;
    // Posted or not, both outcomes go on to the error message and the refresh below, and are told
    // apart only in the closing message.
    case ResultadoPosteo::Contabilizado:
    case ResultadoPosteo::NoContabilizado: break;
  }
  if (r.errorNum > 0) zbt::ui::message(r.errorDes);
  // Runs before the silent return, so both modes rebind the toolbar after a posting attempt.
  c.v.Botones->Enlazar();
  if (mudo) return false;
  if (r.resultado == ResultadoPosteo::Contabilizado)
    zbt::ui::message(QStringLiteral("Proceso terminado"), Buttons::Ok, Icon::Information,
                     QStringLiteral("Interface Contable..."));
  else
    zbt::ui::message(QStringLiteral("Este documento no se Contabilizo. Si el documento no está Aprobado consulte a ") +
                         Programa().DireccionSoporte,
                     Buttons::Ok, Icon::Information, QStringLiteral("No se contabilizó"));
  return false;
}

using Paso = bool (*)(Corrida&);
// The order matters: Costeo compares the quantities Cantidades has just written, and Compuerta
// reads the flag Costeo sets. Seguimiento comes before Compuerta so that a transfer or an approval
// still goes ahead when the posting is refused.
constexpr Paso kPasos[] = {Cantidades, TarifasIVA, Costeo, Seguimiento, Compuerta, Contabilizar};

}  // namespace

void frmDocumentosES::DespuesDeGuardar() {
  cmdMedioPago_Click();
  // The steps use FUENTE, the connection and the session without checking them again, so this
  // guard must stay ahead of them.
  if (!FUENTE || !ed_ || !contexto_.sesion) {
    zbt::ui::message(QStringLiteral("Ocurrió un error inesperado en el procedimiento << Botones_DespuesDeGuardar >> en "
                                    "el Formulario << ") +
                     Formulario + QStringLiteral(" >>, informe a ") + Programa().DireccionSoporte);
    return;
  }
  // The document as it was just stored: a new one was never moved to, so
  // its per-box mode and rate are not the ones the last move read.
  LeerModoRegistro();
  // Members are filled in declaration order, so reordering the struct's fields would break this
  // line; costeado starts false.
  Corrida c{*this, *ed_, *contexto_.sesion, Botones->IdRS.toString(), tablaDetalle_};
  // A session variable of the server, set before the steps so that later statements on the same
  // connection can read the document's key.
  ed_->ExecuteSQL(QStringLiteral("SET @IDDOC = ") + zbt::ado::ValorSQL(c.llave));
  for (Paso paso : kPasos)
    if (!paso(c)) return;
}
