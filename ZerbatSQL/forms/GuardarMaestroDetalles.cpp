// The master-detail window's answers to the record toolbar around a save:
// the document identifier of a new record, the batch run as one transaction
// on the window's connection with the voucher number drawn inside it; what
// the definition's own behaviour adds at the start of an edit, after a
// cancel and when a record is shown.
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/EventosBotones.h"
#include "ZerbatSQL/toolbar/LoteGuardar.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/ui/DialogService.h"

using zbt::ado::ValorSQL;
using zbt::ui::Buttons;
using zbt::ui::Icon;

// The window's connection may have gone since the last statement (killed in
// the middle of a save, the server restarted): the server undid what it
// held, and nothing written on it would reach the database. It is opened
// again, with the session's settings, once the user agrees, so the record
// still in the window is saved on it; without a connection the save stops,
// says so, and the record stays in the window.
bool frmMaestroDetalles::ConexionLista() { return Botones->ConexionLista(); }

void frmMaestroDetalles::AntesDeGuardar(ArgsCancelar& a) {
  if (!ConexionLista()) a.Cancel = true;
}

// Every new record gets its document identifier, shown in its "Documento"
// field when the definition has one, unless its behaviour says it takes none.
void frmMaestroDetalles::AntesDeInsertar(ArgsOk& a) {
  const QString tabla = FrmCfg->SeccionM().TablaPri;
  a.Ok = true;
  if (!Todos(comportamientos_, &Comportamiento::maestroDetalles, &GanchosMaestroDetalles::TomaIdDocumento, *this)) return;
  QString id;
  if (!ed_->NuevoDoc(QString(), id, tabla, contexto_.sesion->PrefijoDocumentos)) {
    a.Ok = false;
    return;
  }
  Botones->ID = id;
  zbt::app::cCampoPtr cmp;
  if (FrmCfg->SeccionM().Campos().ExisteCmp(QStringLiteral("Documento"), cmp) && cmp && cmp->Index < Campos().Count())
    campo(cmp->Index).setTexto(id);
}

// The batch as one transaction of the window's connection; a new voucher's
// number is drawn by the first statement that asks for it, inside that
// transaction, so a save that fails gives the number back.
void frmMaestroDetalles::GuardarScript(ArgsGuardarScript& a) {
  const Sesion& s = *contexto_.sesion;
  int caja = -1;
  if (a.EsNuevo && ManejaFuente) {
    a.FNTD = FUENTE.get();
    if (!FUENTE) {
      zbt::ui::message(QStringLiteral("No se ha definido un Comprobante Válido para este documento"));
      a.Cancel = true;
      return;
    }
    caja = FUENTE->ManejaResoluciones() ? s.CajaActiva : -1;
    QString texto;
    if (!FUENTE->ConfigConsec(s.CajaActiva, s.SucursalActiva, texto)) {
      zbt::ui::message(texto, Buttons::Ok, Icon::Information, QStringLiteral("Configuración de Comprobantes"));
      a.Cancel = true;
      return;
    }
  }
  zbt::ado::ZbtADO& ed = *ed_;
  zbt::ado::ZbtFuente* fuente = FUENTE.get();
  const int sucursal = s.SucursalActiva;
  const NumeroDocumento numero =
      fuente ? NumeroDeFuente(ed, fuente, sucursal, caja) : NumeroComprobante(ed, tdForm_, sucursal, caja);
  FallaLote falla;
  a.Cancel = !EjecutarLoteGuardar(ed, *a.vSQL, a.EsNuevo, numero, true, &falla);
  if (!a.Cancel) return;
  // A batch refused by its own checks (the record removed or approved
  // meanwhile, a number not drawn) says why in words.
  if (falla.Sentencia.isEmpty() && !falla.Texto.isEmpty() && ed.LastErrorNumber() == 0) {
    zbt::ui::message(falla.Texto, Buttons::Ok, Icon::Critical);
    return;
  }
  AvisarNoGuardado(NoGuardado::Registro, ed.LastErrorNumber(), ed.LastErrorDesc(), ed.LastErrorSQL());
}

// The definition's own guard of an edit; a.Ok false refuses it.
void frmMaestroDetalles::EditarRegistro(ArgsOk& a) {
  for (const Comportamiento* c : comportamientos_) {
    if (!c->maestroDetalles.EditarRegistro) continue;
    c->maestroDetalles.EditarRegistro(*this, a);
    if (!a.Ok) return;
  }
}

void frmMaestroDetalles::DespuesDeCancelar() {
  Ejecutar(comportamientos_, &Comportamiento::maestroDetalles, &GanchosMaestroDetalles::DespuesDeCancelar, *this);
}

// A record was shown: the definition's behaviour follows it.
void frmMaestroDetalles::SeMovio() {
  Ejecutar(comportamientos_, &Comportamiento::maestroDetalles, &GanchosMaestroDetalles::SeMovio, *this);
}
