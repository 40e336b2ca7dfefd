// The documents window's answers to its record toolbar: a record shown, a
// new document (cash box, seller), an edit (a quotation already turned into
// a sale is kept), the exit question, the new document's identifier, where
// the item grid sits, the mode change, and the document total kept from the
// subtotal boxes.
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/documents/GanchosDocumento.h"
#include "ZerbatSQL/documents/SubTotalDocumento.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/forms/SalidaVentana.h"
#include "ZerbatSQL/sesion/CajaSesion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "ZerbatSQL/toolbar/PasoBotones.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace {

// The toolbar's action code (AccionReg) while "Editar" runs: the action,
// not the button's place on the bar.
constexpr long kAccionEditar = 3;

}  // namespace

void frmDocumentosES::SeMovio() {
  RsPrimary = Botones->ConjuntoDatos();
  PasoSilencioso([this] { RevisarTrasladoSalida(); });
  LeerModoRegistro();
}

void frmDocumentosES::LeerModoRegistro() {
  tipoES_ = Botones->Field(QStringLiteral("TipoES"), QStringLiteral("PORUND")).toString();
  moneda_ = zbt::vb::CInt(Botones->Field(QStringLiteral("Moneda"), 1));
  tasaCambio_ = zbt::vb::CCur(Botones->Field(QStringLiteral("TasaCambio"), 1));
}

// The window's connection may have gone since the last statement (killed
// in the middle of a save, the server restarted): it is opened again once
// the user agrees, so the document still in the window is saved with the
// next number; without a connection the save stops and says so. A line
// typed in the grid and not stored yet goes with the document, so nothing
// typed is lost; a line the grid refuses stops the save. A sale takes its
// client's seller.
void frmDocumentosES::AntesDeGuardar(ArgsCancelar& a) {
  if (!Botones->ConexionLista()) {
    a.Cancel = true;
    return;
  }
  if (Rejilla->FilaModificada() && !Rejilla->Guardar()) a.Cancel = true;
  if (!a.Cancel) RevisarVendedor();
}

// A numbered document needs the user's cash box; a sale its seller, asked
// for when the sales options say so and shown in its field.
void frmDocumentosES::NuevoRegistro(ArgsNuevoRegistro& a) {
  Sesion& s = *contexto_.sesion;
  if (FUENTE && FUENTE->ManejaResoluciones() && !CajaParaNuevoDocumento(true, CAJA(s), s.CajaActiva)) {
    a.Ok = false;
    return;
  }
  if (!VendedorParaNuevoDocumento(*ed_, s, familia_, opciones_, a.Valor1)) {
    a.Ok = false;
    return;
  }
  if (!a.Valor1.isEmpty())
    if (const auto vendedor = CampoDe(QStringLiteral("Vendedor"))) campo(vendedor->indice).setTexto(a.Valor1);
  RevisarTrasladoSalida();
}

void frmDocumentosES::EditarRegistro(ArgsOk& a) {
  RsPrimary = Botones->ConjuntoDatos();
  TipD = Botones->Field(QStringLiteral("TipoDocumento"), QString()).toString();
  a.Ok = PuedeEditarDocumento(RsPrimary);
}

void frmDocumentosES::Salida(ArgsSalida& a) { PreguntarSalida(*this, contexto_.anfitrion, a); }

// The new document's identifier in the documents registry, its third party
// the fourth header field; a failure is told in the status bar and stops
// the insert.
void frmDocumentosES::AntesDeInsertar(ArgsOk& a) {
  const QString tercero = Campos().Count() > 3 ? campo(3).Texto().toString() : QString();
  QString id;
  if (!ed_->NuevoDoc(tercero, id, FrmCfg->SeccionM().TablaPri, contexto_.sesion->PrefijoDocumentos)) {
    MensajeEstado(ed_->LastErrorDesc(), 1);
    a.Ok = false;
    return;
  }
  Botones->ID = id;
  Botones->IdRS = id;
}

void frmDocumentosES::CargoCampos(ArgsCargoCampos& a) {
  Rejilla->move(Rejilla->x(), zbt::ui::twipsToPixels(int(a.MaxY) + 200));
}

// The third party follows every mode change; the edit action also keeps the
// number, the voucher type when none was set at load, and the total.
void frmDocumentosES::CambiarModo(ArgsCambiarModo& a) {
  if (const auto tercero = CampoDe(QStringLiteral("CodTercero"))) terceroActual_ = tercero->texto;
  if (a.Modo == ModoBarra::Edicion && Botones->EsNuevo()) LimpiarSubtotales();
  if (a.BtReg != kAccionEditar) return;
  if (const auto numero = CampoDe(QStringLiteral("NumeroDoc"))) numeroDocActual_ = numero->texto;
  if (!FUENTE)
    if (const auto tipo = CampoDe(QStringLiteral("TipoDocumento"))) {
      tipoDocActual_ = tipo->texto.trimmed().toUpper();
      if (tipoDocActual_.isEmpty()) {
        zbt::ui::message(QStringLiteral("Hay un error en la configuración de este formulario (") + Formulario +
                             QStringLiteral("), el campo TipoDocumento no tiene un valor Predeterminado\r\nConsulte a ") +
                             Programa().DireccionSoporte,
                         zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Error en definicion de Formulario"));
      } else {
        FUENTE = std::make_unique<zbt::ado::ZbtFuente>();
        FUENTE->setED(ed_);
        FUENTE->setID(tipoDocActual_);
      }
    }
  ActSubTot();
  if (a.Modo == ModoBarra::Edicion) CargarPlanCartera();
}

// The credit state of the document taken to be edited.
bool frmDocumentosES::CargarPlanCartera() {
  DocumentoCredito doc;
  doc.TablaPri = FrmCfg->SeccionM().TablaPri;
  doc.tercero = CampoDe(QStringLiteral("CodTercero"));
  doc.numero = CampoDe(QStringLiteral("NumeroDoc"));
  doc.formaPago = CampoDe(QStringLiteral("formapago"));
  doc.esNuevo = Botones->EsNuevo();
  doc.tipoDoc = tipoDocActual_;
  doc.idDoc = Botones->IdRS.toString();
  if (doc.tercero) terceroActual_ = doc.tercero->texto;
  if (doc.numero) numeroDocActual_ = doc.numero->texto;
  const bool cargado = ::CargarPlanCartera(*ed_, doc, credito_, plan_);
  if (cargado && FUENTE) tipoDocActual_ = FUENTE->ID().toUpper();
  return cargado;
}

zbt::vb::Currency frmDocumentosES::fValorAutorizado(const QString& IdDoc, bool& Existe) {
  return ::ValorAutorizado(*ed_, IdDoc, Existe);
}

void frmDocumentosES::ActSubtotales(ArgsActSubtotales&) { ActSubTot(); }

// The toolbar leaves the subtotal boxes alone for a new record; a new
// document has no items yet, so it starts from nothing instead of showing
// the totals of the document on screen before it.
void frmDocumentosES::LimpiarSubtotales() {
  for (int i = 0; i < TxtST().Count(); ++i) TxtST()(i).setTexto(0);
  TotalDoc = zbt::vb::Currency();
}

// A box that holds no number leaves the total as it was and says why.
void frmDocumentosES::ActSubTot() {
  try {
    TotalDoc = SubTotal(QStringLiteral("TOTAL"));
  } catch (const zbt::vb::VbError& e) {
    MensajeEstado(e.description(), 1);
  }
}

zbt::vb::Currency frmDocumentosES::SubTotal(const QString& NombreST, const QString&) const {
  CajasSubTotal cajas;
  for (int i = 0; i < TxtST().Count(); ++i) cajas.emplace_back(TxtST()(i).Titulo(), TxtST()(i).Texto().toString());
  return ::SubTotal(cajas, NombreST);
}

QVariant frmDocumentosES::CampoTD(const QString& Campo, const QString& Tipo) {
  return comprobante_.CampoTD(*ed_, tipoDocActual_, Campo, Tipo);
}

bool frmDocumentosES::fFuente(const QString& Tipo) { return comprobante_.fFuente(*ed_, Tipo); }
