// The costing the server's procedure 01_Act_Cos does for a purchase, kept
// beside the window's own weighted costing: the purchase open in the window
// (CalCosto, or by document type in CalCostoOLD) and, in one run, every
// purchase invoice or every consignment entry (ReprocesarCosteo). No button
// starts them; they stay for the installations that call them.
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/recordset/Recordset.h"
#include "platform/ui/DialogService.h"

using zbt::ado::ValorSQL;

namespace {

const QString kFallaProcedimiento = QStringLiteral("Ocurrio un error en la Llamada al Procedimiento 01_Act_Cos");

QString LlamadaCosteo(const QString& IdDocEnt) {
  return QStringLiteral("CALL 01_Act_Cos(") + ValorSQL(IdDocEnt) + QStringLiteral(", 0, 2)");
}

// The purchase's items saved but not yet costed; 0 when they cannot be read.
long ItemsSinCostear(zbt::ado::ZbtADO& ed, const QString& IdDoc) {
  const auto rs = ed.OpenRS(QStringLiteral("SELECT COUNT(IdEntrada) Items FROM itemsentradas WHERE DocRelacionado = ") +
                            ValorSQL(IdDoc) + QStringLiteral(" AND NOT AfectoCosto;"));
  if (!rs || rs->recordCount() <= 0) return 0;
  rs->moveFirst();
  return rs->value(u"Items").toLongLong();
}

// An "AC" document sets its products' costs from its own unit values: the
// item keeps the cost its product had.
QString SentenciaAC(const QString& IdDoc) {
  return QStringList{QStringLiteral("UPDATE itemsentradas i JOIN costos c ON i.CodProducto = c.CodProducto "),
                     QStringLiteral("SET i.CosPP = c.CostoBase, c.CostoBase = i.ValorUnit, c.CostoVAL  = i.ValorUnit, "),
                     QStringLiteral("    c.Impuesto = 0, c.Gasto = 0, c.DescFN = 0, i.AfectoCosto = -1   "),
                     QStringLiteral("WHERE i.DocRelacionado = ") + ValorSQL(IdDoc) + QStringLiteral(" AND NOT AfectoCosto;")}
      .join(QStringLiteral("\r\n"));
}

// An imported consignment hands its products the foreign cost of its items.
QString SentenciaImportados(const QString& IdDoc) {
  return QStringList{QStringLiteral("UPDATE productos p JOIN itemsentradas i ON p.IdProd = i.CodProducto"),
                     QStringLiteral("SET p.CostoIMP = i.CostoUS /* PENDIENTE ACTUALIZAR GASTOS */"),
                     QStringLiteral("WHERE i.DocRelacionado = ") + ValorSQL(IdDoc) +
                         QStringLiteral(" AND NOT ISNULL(CostoUS) AND CostoUS != 0;")}
      .join(QStringLiteral("\r\n"));
}

// The families ReprocesarCosteo offers, in the order of its buttons.
const char* const kTiposReproceso[] = {"FC", "CO"};

}  // namespace

QString frmDocumentosES::IdDocEntAbierto() const {
  const auto rs = Botones ? Botones->ConjuntoDatos() : nullptr;
  if (!rs || rs->bof() || rs->eof()) return {};
  return rs->value(u"IdDocEnt").toString();
}

// Asks, then has the server cost the open purchase: true when the procedure
// ran.
bool frmDocumentosES::LlamarCosteoServidor() {
  const QString respuesta = zbt::ui::dialogs().inputBox(QStringLiteral("¿Desea ponderar costos ahora? Si / No "),
                                                        QStringLiteral("Advertencia"), QString());
  if (respuesta.toUpper() != QLatin1String("SI")) {
    zbt::ui::message(QStringLiteral("NO SE PONDERARON COSTOS, NO OLVIDE HACERLO CUANDO TERMINE"));
    return false;
  }
  const QString llamada = LlamadaCosteo(IdDocEntAbierto());
  if (Programa().EnDepuracion) MostrarTexto(llamada);
  if (ed_->ExecuteSQL(llamada)) return true;
  zbt::ui::message(kFallaProcedimiento);
  return false;
}

void frmDocumentosES::CalCosto(const QString& ORIGEN_COMPRA) {
  PasoConAviso(QStringLiteral("Error inesperado"), [&] {
    if (!ed_ || !Botones || ItemsSinCostear(*ed_, Botones->IdRS.toString()) < 1) return;
    if (ORIGEN_COMPRA.toUpper() == QLatin1String("IMP")) return;
    LlamarCosteoServidor();
  });
}

void frmDocumentosES::CalCostoOLD() {
  PasoConAviso(QStringLiteral("Error inesperado"), [&] {
    if (!ed_ || !Botones) return;
    const QString IdDoc = Botones->IdRS.toString();
    if (ItemsSinCostear(*ed_, IdDoc) < 1) return;
    const QString tipo = FUENTE ? FUENTE->ID().toUpper() : QString();
    if (tipo == QLatin1String("AC")) {
      if (zbt::ui::message(QStringLiteral("¿Desea establecer costos ahora?"), zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question,
                           QStringLiteral("Actualizando costos...")) != zbt::ui::Answer::Yes)
        return;
      if (!ed_->ExecuteSQL(SentenciaAC(IdDoc))) zbt::ui::message(QStringLiteral("Ocurrión un error actualizando estos costos"));
      return;
    }
    if (!LlamarCosteoServidor() || tipo != QLatin1String("CO") || OrigenCompra.toUpper() != QLatin1String("IMP")) return;
    if (!ed_->ExecuteSQL(SentenciaImportados(IdDoc)))
      zbt::ui::message(QStringLiteral("Ocurrión un error actualizando los Costo Importados"));
  });
}

// Each document is its own call: one the server refuses is passed over
// without a word. The status bar repaints through the environment's own wait
// loop while each call runs.
void frmDocumentosES::ReprocesarCosteo() {
  if (!ed_ || !contexto_.sesion) return;
  if (!AutorizarProcedimiento(*contexto_.sesion, QStringLiteral("33_029"), 5, QStringLiteral("{root}"), QStringLiteral("FORZARAUT"),
                              QStringLiteral("Reprocesar Costeo para todos los documentos que aun no han afectado el Costo")))
    return;
  const int eleccion = MsgBoxPersonal(QStringLiteral("Reprocesar Ponderacion de Costos"),
                                      QStringLiteral("Este proceso Pondera los Costos de todos los documentos que aun no han "
                                                     "afectado costos\r\n¿Qué desea hacer?"),
                                      QStringLiteral("Facturas Compra; Mcias en Consignacion; Cancelar"), 3, 3);
  if (eleccion < 0 || eleccion >= int(std::size(kTiposReproceso))) return;
  const auto rs = ed_->OpenRS(QStringLiteral("SELECT * FROM documentosentrada WHERE (TipoDocumento = ") +
                              ValorSQL(QString::fromLatin1(kTiposReproceso[eleccion])) + QStringLiteral(") ORDER BY IdDocEnt;"));
  if (!rs || rs->recordCount() <= 0) return;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    ed_->ExecuteSQL(LlamadaCosteo(rs->value(u"IdDocEnt").toString()));
    MensajeEstado(QStringLiteral("Actualizando ") + rs->value(u"TipoDocumento").toString() + QStringLiteral(": ") +
                      rs->value(u"NumeroDoc").toString(),
                  1);
  }
  zbt::ui::message(QStringLiteral("Proceso Terminado"));
}
