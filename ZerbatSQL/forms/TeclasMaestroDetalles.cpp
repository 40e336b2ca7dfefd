// The master-detail window's keys and the events of its field controls and
// grids: the toolbar's Ctrl shortcuts, Esc, Enter in a field, the lookup
// variables the fields ask for, the help text of the field in focus, and the
// save of the master record before the detail grid takes the focus.
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTableView>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/ComandosVentanaDatos.h"
#include "ZerbatSQL/forms/SalidaVentana.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbKeys.h"

namespace {

constexpr int kEnter = 13;

}  // namespace

bool frmMaestroDetalles::AtajoControl(int tecla) {
  ComandoBarra boton = ComandoBarra::Primero;
  if (!Comando(IndiceTeclaAtajo(zbt::ui::vbKeyCode(tecla)), boton) || Posicion(boton) > Posicion(ComandoBarra::Imprimir))
    return false;
  const bool enMano = Botones->EsNuevo() || Botones->EsEditado();
  // Cancel and save act on a record in hand; every other button on none.
  const bool admitido = (boton == ComandoBarra::Cancelar || boton == ComandoBarra::Guardar) ? enMano : !enMano;
  if (admitido) Botones->cmdBD_Click(boton);
  return true;
}

void frmMaestroDetalles::keyPressEvent(QKeyEvent* e) {
  const auto mods = Modificadores(e);
  if (mods == Qt::ControlModifier && e->key() == Qt::Key_F5) {
    AbrirAprobacion();
    e->accept();
    return;
  }
  if (mods == Qt::ControlModifier && AtajoControl(e->key())) {
    e->accept();
    return;
  }
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && e->key() == Qt::Key_F9) {
    MostrarOrigenDefinicion(*FrmCfg, contexto_.sesion->CodTipoEmpresa);
    e->accept();
    return;
  }
  if (EsEscape(e)) {
    e->accept();
    if (Botones->EscapeEnBusqueda()) return;
    const bool enMano = Botones->EsNuevo() || Botones->EsEditado();
    // A line typed and not stored yet goes with the cancel: the user says so first.
    if (enMano && RejillaEsp2->FilaModificada() &&
        zbt::ui::message(QStringLiteral("¿Descartar las líneas escritas?"), zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question) !=
            zbt::ui::Answer::Yes) {
      RejillaEsp2->Rejilla()->setFocus();
      return;
    }
    Botones->cmdBD_Click(enMano ? ComandoBarra::Cancelar : ComandoBarra::Salir);
    return;
  }
  QWidget::keyPressEvent(e);
}

// Esc is the window's own key (cancel the record in hand, else the exit
// question): the window claims it from wherever the focus is inside it,
// ahead of the toolbar's shortcut for "Cancelar", which would otherwise
// swallow it while browsing once an edit has begun.
bool frmMaestroDetalles::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride && EsEscape(static_cast<QKeyEvent*>(e))) {
    e->accept();
    return true;
  }
  return QWidget::event(e);
}

// The window sees keys before its controls: the Ctrl shortcuts and Esc are
// taken from the focused control; the detail grid's focus saves the master.
bool frmMaestroDetalles::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::FocusIn && objeto == RejillaEsp2->Rejilla()) {
    RejillaEsp2_GotFocus();
    return false;
  }
  if (evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(evento);
    const auto mods = Modificadores(k);
    if ((mods == Qt::ControlModifier && (k->key() == Qt::Key_F5 || IndiceTeclaAtajo(zbt::ui::vbKeyCode(k->key())) <= Posicion(ComandoBarra::Imprimir))) ||
        EsEscape(k)) {
      keyPressEvent(k);
      return true;
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

// The field controls the toolbar built: their lookups, help texts and Enter.
void frmMaestroDetalles::ConectarCampos() {
  for (int i = camposConectados_; i < Campos().Count(); ++i) {
    Campo& c = campo(i);
    connect(&c, &Campo::BuscarDato, this, [this](ArgsBuscarDato& a) { BuscarDato(a.Variable, a.Valor, a.Ok); });
    connect(&c, &Campo::RecibioEnfoque, this, [this, i] { Campos_GotFocus(i); });
    connect(&c, &Campo::KeyPress, this, [this, i](ArgsCaracter& a) { Campos_KeyPress(i, a); });
    connect(&c, &Campo::Validate, &c, &Campo::Validar);
    for (QWidget* hijo : c.findChildren<QWidget*>()) hijo->installEventFilter(this);
  }
  camposConectados_ = std::max(camposConectados_, Campos().Count());
}

void frmMaestroDetalles::BuscarDato(const QString& Variable, QString& Valor, bool& Ok) {
  BuscarDatoCampos(Campos(), Variable, Valor, Ok);
}

void frmMaestroDetalles::Campos_GotFocus(int Index) {
  EnfoqueCampos = true;
  const auto cmp = FrmCfg ? FrmCfg->SeccionM().Campos().Item(Index + 1) : nullptr;
  if (cmp && !cmp->MensajeBE.trimmed().isEmpty()) MensajeEstado(cmp->MensajeBE.trimmed(), 1);
}

void frmMaestroDetalles::RejillaEsp2_GotFocus() {
  if (!EnfoqueCampos) return;
  EnfoqueCampos = false;
  if (!Botones->EsNuevo() && !Botones->EsEditado()) return;
  if (ConexionLista() && GuardarCabecera(*Botones)) {
    RejillaEsp2->Enfocar();
    return;
  }
  zbt::ui::message(QStringLiteral("No se pudo guardar"));
  if (FrmCfg->SeccionM().TieneSub && Botones->PrimerEnfoque < Campos().Count()) campo(Botones->PrimerEnfoque).setFocus();
}

// Enter in a field: on to the next field, into the detail grid from the
// last one, or the save, as the field's Enter action says.
void frmMaestroDetalles::Campos_KeyPress(int Index, ArgsCaracter& a) {
  if (a.KeyAscii != kEnter) return;
  Campo& c = campo(Index);
  const QString accion = c.AccionENTER.toUpper();
  const bool enMano = Botones->EsNuevo() || Botones->EsEditado();
  if (accion != QLatin1String("TABSIG") && !accion.isEmpty()) {
    if (accion == QLatin1String("GUARDAR")) {
      a.KeyAscii = 0;
      Botones->cmdBD_Click(ComandoBarra::Guardar);
    } else if (Index >= Botones->UltimoCampoVisible) {
      a.KeyAscii = 0;
      if (enMano) Botones->cmdBD_Click(ComandoBarra::Guardar);
    }
    return;
  }
  if (c.TieneBusqueda) {
    // One Tab to the next field (the search button is no stop of its own);
    // a value a forced list does not hold opens the list instead, and a pick
    // moves on by itself.
    a.KeyAscii = 0;
    EnterConBusqueda(c);
    return;
  }
  if (Index >= Botones->UltimoCampoVisible) {
    if (FrmCfg->SeccionM().TieneSub) {
      RejillaEsp2->Rejilla()->setFocus(Qt::TabFocusReason);
      return;
    }
    a.KeyAscii = 0;
    if (enMano) Botones->cmdBD_Click(ComandoBarra::Guardar);
    return;
  }
  EnviarTab(QApplication::focusWidget());
}

void frmMaestroDetalles::CargoCampos(ArgsCargoCampos& a) {
  RejillaEsp2->move(RejillaEsp2->x(), zbt::ui::twipsToPixels(int(a.MaxY) + 200));
}

void frmMaestroDetalles::EstablecerOpc(ArgsEstablecerOpc& a) {
  opcionesEstablecidas_ = true;
  for (QGroupBox* o : Opciones.Hechos()) {
    o->hide();
    o->setFlat(true);
    o->setTitle(QString());
  }
  if (a.idx >= Opciones.size()) return;
  QGroupBox* o = Opciones[a.idx];
  o->setGeometry(zbt::ui::twipsRect(60, 100, std::max(0, zbt::ui::pixelsToTwips(fraInfDere->width() - fraST->width()) - 300), 1330));
  o->show();
}

void frmMaestroDetalles::Salida(ArgsSalida& a) { PreguntarSalida(*this, contexto_.anfitrion, a); }
