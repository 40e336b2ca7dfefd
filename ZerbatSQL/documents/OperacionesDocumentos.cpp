// What the buttons of the option panels start. Each button answers by its
// name (and index, for the arrays), through one table; the operations that
// make derived documents, carry transfers out or exchange data with the
// synchronisation database belong to the work that builds them and until
// then do nothing and answer failure (the derived entries and the fills are
// in GenerarEntradas.cpp, AutoLlenado.cpp and AutoLlenadoSalidas.cpp).
#include <QPushButton>

#include "ZerbatSQL/accounting/MediosPago.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/ControlCredito.h"
#include "ZerbatSQL/documents/FamiliasDocumentos.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "platform/ui/DialogService.h"

namespace {

using Operacion = void (*)(frmDocumentosES&, int indice);

struct BotonPanel {
  const char* nombre;
  Operacion operacion;
};

// The buttons whose operation is built here; every other button of the
// panels leads to an operation still to come, and its click does nothing.
const BotonPanel kBotones[] = {
    {"CmdET", [](frmDocumentosES& v, int) { v.CmdET_Click(); }},
    {"cmdRevisarTR", [](frmDocumentosES& v, int) { v.RevisarTR(); }},
    {"cmdMedioPago", [](frmDocumentosES& v, int) { v.cmdMedioPago_Click(); }},
    {"cmdOpcionesDES", [](frmDocumentosES& v, int) { v.cmdOpcionesDES_Click(); }},
    {"cmdROS", [](frmDocumentosES& v, int i) { v.cmdROS_Click(i); }},
    {"cmdNomF", [](frmDocumentosES& v, int) { v.cmdNomF_Click(); }},
    {"CmdActualizarExist", [](frmDocumentosES& v, int) { v.CmdActualizarExist_Click(); }},
    {"cmdRevCosteo", [](frmDocumentosES& v, int) { v.RevertirCosteo(); }},
    {"CmdLiquidarPV", [](frmDocumentosES& v, int) { v.CmdLiquidarPV_Click(); }},
    {"CmdEstablecerCosto",
     [](frmDocumentosES& v, int) {
       QString id;
       v.EstablecerCostos(id, QStringLiteral("NAL"));
     }},
    {"CmdAutorizar", [](frmDocumentosES& v, int) { v.Cartera().CmdAutorizar(); }},
    {"CmdGenerarEntrada", [](frmDocumentosES& v, int) { v.CmdGenerarEntrada_Click(); }},
    {"GenerarEM", [](frmDocumentosES& v, int) { v.GenerarEM_Click(); }},
    {"CmdEM", [](frmDocumentosES& v, int i) { v.CmdEM_Click(i); }},
    {"cmdAutoLlenar", [](frmDocumentosES& v, int i) { v.cmdAutoLlenar_Click(i); }},
};

}  // namespace

void frmDocumentosES::PanelPulsado(const QString& nombre, int indice) {
  for (const BotonPanel& b : kBotones)
    if (nombre.compare(QLatin1String(b.nombre), Qt::CaseInsensitive) == 0) return b.operacion(*this, indice);
}

// The transfer button: the entry side only accepts; a document in hand is
// saved before its transfer is carried out.
void frmDocumentosES::CmdET_Click() {
  auto* boton = qobject_cast<QPushButton*>(Marcos().Control(QStringLiteral("CmdET")));
  if (boton && boton->text().toUpper() == QLatin1String("ACEPTAR TE")) return;
  if (Botones->EsNuevo() || Botones->EsEditado()) {
    zbt::ui::message(QStringLiteral("Debe guardar primero el documento"));
    return;
  }
  EfectuarTraslado(QStringLiteral("EFECTUAR"));
}

// A sale paid with the payment form MULTIPLE (its name, as the field shows
// it beside the code) is split over the payment means; any other payment
// form, or a header without one, asks nothing.
void frmDocumentosES::cmdMedioPago_Click() {
  if (!HayFilaActual() || !RsPrimary || RsPrimary->fieldIndex(u"FormaPago") < 0 || !ed_) return;
  const auto forma = CampoDe(QStringLiteral("FormaPago"));
  if (!forma) return;
  const QString descripcion = campo(forma->indice).Descripcion();
  if (descripcion.toUpper() != QLatin1String("MULTIPLE")) return;
  if (!CapturarMediosPago(*ed_, Botones->IdRS.toString(), TotalDoc, descripcion))
    zbt::ui::message(QStringLiteral("No se establecieron valores en Medios de Pago"));
}

// An exit transfer is reviewed as a record is shown and before a new one.
void frmDocumentosES::RevisarTrasladoSalida() {
  if (RevisaTraslado(familia_)) EfectuarTraslado(QStringLiteral("REVISAR"));
}

void frmDocumentosES::RevisarTR() {}
bool frmDocumentosES::fCrearEncTE(QString&) { return false; }
bool frmDocumentosES::SincronizarCT() { return false; }
bool frmDocumentosES::SincronizarDO() { return false; }
void frmDocumentosES::Sincronizar(const QString&, const QString&, const QString&, const QString&, const QString&,
                                  QString&, bool& Cancel) {
  Cancel = true;
}
void frmDocumentosES::EfectuarTraslado(const QString&) {}
