// The window's side of a purchase's costing and its cost tools (panel 4):
// what the costing reads of the open record and its document type, where a
// recomputed expense shows, the reversal of the cost marks and the review
// of the purchase's sale prices.
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/CosteoCompra.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/forms/ComandosVentanaDatos.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/recordset/Recordset.h"
#include "platform/ui/DialogService.h"

namespace {

bool Costear(frmDocumentosES& v, ModoCosteo modo, QString& IdDoc, const QString& origen) {
  if (!v.EntornoDatos() || !v.Botones || !v.Contexto().sesion) return false;
  IdDoc = v.Botones->IdRS.toString();
  CompraACostear compra{*v.EntornoDatos(), *v.Contexto().sesion};
  compra.IdDoc = IdDoc;
  compra.Fecha = v.Botones->Field(QStringLiteral("Fecha"), QString());
  compra.MetodoGasto = v.Botones->Field(QStringLiteral("MetodoGasto"), QStringLiteral("PORCENTAJE")).toString();
  compra.TipoDoc = v.FUENTE ? v.FUENTE->ID() : QString();
  compra.ManejaIVA = v.FUENTE ? v.FUENTE->ManejaIVA() : true;
  compra.OrigenCompra = origen;
  compra.TituloVentana = v.windowTitle();
  compra.MostrarFlete = [&v](const QString& flete) { v.MostrarCampo(QStringLiteral("Flete"), flete); };
  return CostearCompra(modo, compra);
}

}  // namespace

bool frmDocumentosES::PonderarCostos(QString& IdDoc, const QString& ORIGEN_COMPRA) {
  return Costear(*this, ModoCosteo::Ponderar, IdDoc, ORIGEN_COMPRA);
}

bool frmDocumentosES::EstablecerCostos(QString& IdDoc, const QString& ORIGEN_COMPRA) {
  return Costear(*this, ModoCosteo::Establecer, IdDoc, ORIGEN_COMPRA);
}

void frmDocumentosES::MostrarCampo(const QString& nombre, const QString& valor) {
  if (const auto c = CampoDe(nombre)) campo(c->indice).setTexto(valor);
}

// Clears the cost marks of the document's items so it can be costed again;
// nested in a transaction already open, it is a part of it.
void frmDocumentosES::RevertirCosteo() {
  if (!ed_ || !contexto_.sesion) return;
  if (!AutorizarProcedimiento(*contexto_.sesion, QStringLiteral("02_030"), 5, {}, {}, windowTitle())) {
    zbt::ui::message(QStringLiteral("No tiene privilegios suficientes para este procedimiento"));
    return;
  }
  const bool hecho = zbt::ado::GuardarTodoOnada(*ed_, [&] {
    return ed_->ExecuteSQL(QStringLiteral("UPDATE itemsentradas SET AfectoCosto = 0 WHERE Docrelacionado = ") +
                           zbt::ado::ValorSQL(Botones->IdRS.toString()) + QStringLiteral(" "));
  });
  zbt::ui::message(hecho ? QStringLiteral("Proceso terminado")
                         : QStringLiteral("No se completo el procedimiento, intente de nuevo o consulte a Soporte"));
}

// "Precios de Venta...": with its permission, the liquidation window.
void frmDocumentosES::CmdLiquidarPV_Click() {
  if (contexto_.sesion && AutorizarProcedimiento(*contexto_.sesion, QStringLiteral("03_200"), 5, {}, {}, windowTitle()))
    LiquidarPreciosVenta();
}

// The sale prices of the purchase's products, in a window of their own
// beside this one. The definition is read anew and dropped once the window
// holds it: its parameter carries this purchase and must not reach the next
// opening.
void frmDocumentosES::LiquidarPreciosVenta() {
  const auto app = contexto_.aplicacion;
  const auto rs = Botones ? Botones->ConjuntoDatos() : nullptr;
  if (!app || !rs) return;
  QString formPrg;
  const zbt::app::cFormularioPtr f = app->DefinicionNueva(QStringLiteral("C0310"), &formPrg);
  if (!f) {
    zbt::ui::message(QStringLiteral("No se cargo el Formulario"));
    return;
  }
  if (Programa().ModoConfiguracion && ed_)
    ed_->ExecuteSQL(QStringLiteral(
        "ALTER TABLE `preciob` ADD COLUMN `BackUP` decimal(19,4) DEFAULT '0.0000' AFTER PrecioVenta05; /*IGNOREERROR*/"));
  const QString titulo = QStringLiteral("Liquidar Precio de Venta - Compra: ") + rs->value(u"NumeroDoc").toString();
  f->Titulo = titulo;
  f->SeccionM().Titulo = titulo;
  if (!f->prmts) f->prmts = std::make_shared<zbt::basic::ZbtParametros>();
  if (!f->prmts->Existe(QStringLiteral("IdDoc"))) {
    zbt::ui::message(QStringLiteral("Hay un error en la Llamada a este Formulario << C0310 >> "));
    return;
  }
  auto& p = f->prmts->Item(QStringLiteral("IdDoc"));
  p.setValor(rs->value(u"IdDocEnt"));
  p.Ok = true;
  if (formPrg.isEmpty()) formPrg = f->FormPrg;
  AbrirVentanaDeSesion(contexto_, ed_, formPrg, f);
}
