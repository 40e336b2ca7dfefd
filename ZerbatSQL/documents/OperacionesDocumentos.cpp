// What the buttons of the option panels start. Each button answers by its
// name (and index, for the arrays), through one table; the operations that
// exchange data with the synchronisation database belong to the work that
// builds them and until then do nothing and answer failure (the derived
// entries and the fills are in GenerarEntradas.cpp, AutoLlenado.cpp and
// AutoLlenadoSalidas.cpp, the transfers in Traslados.cpp and its siblings).
#include <QPushButton>

#include "ZerbatSQL/accounting/MediosPago.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/documents/ControlCredito.h"
#include "ZerbatSQL/documents/CopiaExterna.h"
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
    {"cmdRevisarTR", [](frmDocumentosES& v, int) { v.cmdRevisarTR_Click(); }},
    {"CmdAsociarTR", [](frmDocumentosES& v, int) { v.CmdAsociarTR_Click(); }},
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
    {"cmdSinccro", [](frmDocumentosES& v, int) { v.cmdSinccro_Click(); }},
    {"Bt5_1", [](frmDocumentosES& v, int) { v.ExportarListaEmpaque(); }},
    {"cmdImpFC", [](frmDocumentosES& v, int) { v.cmdImpFC_Click(); }},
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
  PasoConAviso(TituloErrorVentana(), [this] { EfectuarTraslado(QStringLiteral("EFECTUAR")); });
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

bool frmDocumentosES::SincronizarCT() { return false; }
bool frmDocumentosES::SincronizarDO() { return false; }
void frmDocumentosES::Sincronizar(const QString& SQLori, const QString& SQLdes, int idLlave, const QString& GrupoDatos,
                                  ConexionADO& BDP, QString& Resumen, bool& Cancel) {
  if (ed_) CopiarTablaExterna(*ed_, BDP, SQLori, SQLdes, idLlave, GrupoDatos, Resumen, Cancel);
}

// "Importar..." of panel 1: the purchase's items from the workbook sheet
// named after its type and number, through the grid's own import: the
// three-way question, the reserved columns always generated, the delete of
// the current items inside the import's transaction.
void frmDocumentosES::cmdImpFC_Click() {
  if (!Botones->ConjuntoDatos() || Botones->ConjuntoDatos()->recordCount() < 1) return;
  auto* boton = qobject_cast<QPushButton*>(Marcos().Control(QStringLiteral("cmdImpFC")));
  if (!boton || boton->text().toUpper() != QLatin1String("IMPORTAR...")) return;
  RejillaEsp::OpcionesImportacion o;
  o.preguntaTresVias = true;
  o.permisos = false;
  o.leerReservadas = false;
  o.avisoFinal = false;
  o.hoja = Botones->Field(QStringLiteral("TipoDocumento"), QString()).toString() +
           Botones->Field(QStringLiteral("NumeroDoc"), QString()).toString();
  Rejilla->ImportarLibro(o);
}

// Neither copy starts while a record is being made or edited.
void frmDocumentosES::cmdSinccro_Click() {
  if (!ed_ || Botones->EsNuevo() || Botones->EsEditado()) return;
  ComandoSincronizarOrigen(*ed_, *contexto_.sesion, windowTitle());
}

void frmDocumentosES::cmdSincro_Click() {
  if (!ed_ || Botones->EsNuevo() || Botones->EsEditado()) return;
  ComandoMigrarDatos(*ed_, *contexto_.sesion, ConnOS.get(), windowTitle());
}
