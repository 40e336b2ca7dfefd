// The documents window's keys and focus: the toolbar's Ctrl letters while
// browsing, Ctrl+F3 (filter), Ctrl+F5 (approval), Ctrl+F8 (reader mode),
// Ctrl+Shift+F9, Esc, Enter in a header field, the credit term filled as its
// field is reached, and the header saved once per passage into the items.
#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/controls/dlgFiltro.h"
#include "ZerbatSQL/documents/LectorCodigos.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/forms/ComandosVentanaDatos.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/toolbar/AnfitrionFiltroBotones.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "platform/ui/VbKeys.h"

namespace {

constexpr int kEnter = 13;

// The toolbar's command of a Ctrl letter, when it has one the window
// presses: every button up to "Imprimir" but "Cancelar" and "Guardar".
std::optional<ComandoBarra> ComandoDeLetra(int tecla) {
  ComandoBarra c = ComandoBarra::Primero;
  if (!Comando(IndiceTeclaAtajo(zbt::ui::vbKeyCode(tecla)), c) || Posicion(c) > Posicion(ComandoBarra::Imprimir) ||
      c == ComandoBarra::Cancelar || c == ComandoBarra::Guardar)
    return std::nullopt;
  return c;
}

bool EsTeclaVentana(const QKeyEvent* k) {
  const auto mods = Modificadores(k);
  if (EsEscape(k)) return true;
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) return k->key() == Qt::Key_F9;
  if (mods != Qt::ControlModifier) return false;
  return k->key() == Qt::Key_F3 || k->key() == Qt::Key_F5 || k->key() == Qt::Key_F8 || ComandoDeLetra(k->key()).has_value();
}

}  // namespace

// Ctrl alone and Ctrl+Shift act; a letter's button only while no document
// is in hand (Ctrl+D and Ctrl+G are the toolbar's own).
bool frmDocumentosES::TeclaControl(QKeyEvent* k) {
  const auto mods = Modificadores(k);
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && k->key() == Qt::Key_F9) {
    MostrarOrigenDefinicion(*FrmCfg, contexto_.sesion->CodTipoEmpresa);
    return true;
  }
  if (mods != Qt::ControlModifier) return false;
  if (const auto c = ComandoDeLetra(k->key())) {
    if (!Botones->EsNuevo() && !Botones->EsEditado()) Botones->cmdBD_Click(*c);
    return true;
  }
  switch (k->key()) {
    case Qt::Key_F3: {
      AnfitrionFiltroBotones origen(*Botones);
      dlgFiltro d(this);
      d.RecibirContexto(contexto_);
      d.frmOrigen = &origen;
      d.exec();
      return true;
    }
    case Qt::Key_F5:
      AbrirAprobacion(this, contexto_, *Botones);
      return true;
    case Qt::Key_F8:
      ElegirUsarLector(Formulario);
      return true;
    default:
      return false;
  }
}

// What a key starts runs under the window's error box, so a failure is told
// and never reaches the event loop.
void frmDocumentosES::keyPressEvent(QKeyEvent* e) {
  if (!KeyPreview) {
    e->ignore();
    return;
  }
  if (EsEscape(e)) {
    e->accept();
    if (Botones->EscapeEnBusqueda()) return;
    PasoConAviso(TituloErrorVentana(), [this] {
      Botones->cmdBD_Click(Botones->EsNuevo() || Botones->EsEditado() ? ComandoBarra::Cancelar : ComandoBarra::Salir);
    });
    return;
  }
  bool atendida = false;
  if (!Cancelado && FrmCfg) PasoConAviso(TituloErrorVentana(), [&] { atendida = TeclaControl(e); });
  if (atendida) {
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Esc is the window's own key, claimed ahead of the toolbar's shortcut for
// "Cancelar" from wherever the focus is inside the window.
bool frmDocumentosES::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride && KeyPreview && EsEscape(static_cast<QKeyEvent*>(e))) {
    e->accept();
    return true;
  }
  return QWidget::event(e);
}

// The window sees its keys before the focused control; the item grid's
// focus saves the header.
bool frmDocumentosES::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == txtNumeroCT) return txtNumeroCT_Filtro(evento);
  if (evento->type() == QEvent::FocusIn && objeto == Rejilla->Rejilla()) {
    Rejilla_GotFocus();
    return false;
  }
  if (evento->type() == QEvent::KeyPress && EsTeclaVentana(static_cast<QKeyEvent*>(evento))) {
    keyPressEvent(static_cast<QKeyEvent*>(evento));
    return true;
  }
  return QWidget::eventFilter(objeto, evento);
}

// The field controls the toolbar built: their look-ups, focus, Enter, and
// the client's credit as the client changes.
void frmDocumentosES::ConectarCampos() {
  for (int i = camposConectados_; i < Campos().Count(); ++i) {
    Campo& c = campo(i);
    connect(&c, &Campo::BuscarDato, this, [this](ArgsBuscarDato& a) { BuscarDatoCampos(Campos(), a.Variable, a.Valor, a.Ok); });
    connect(&c, &Campo::RecibioEnfoque, this, [this, i] { Campos_GotFocus(i); });
    connect(&c, &Campo::KeyPress, this, [this, i](ArgsCaracter& a) { Campos_KeyPress(i, a); });
    connect(&c, &Campo::Validate, &c, &Campo::Validar);
    connect(&c, &Campo::FueModificado, this, [this, i] {
      Campo& f = campo(i);
      if (f.NombreCampo.compare(QLatin1String("CodTercero"), Qt::CaseInsensitive) == 0 && ed_)
        ClienteCambiado(*ed_, [this](const QString& n) { return CampoDe(n); }, f.Texto().toString(), credito_);
    });
    for (QWidget* hijo : c.findChildren<QWidget*>()) hijo->installEventFilter(this);
  }
  camposConectados_ = std::max(camposConectados_, Campos().Count());
}

std::optional<CampoCabecera> frmDocumentosES::CampoDe(const QString& nombre) const {
  zbt::app::cCampoPtr def;
  if (!FrmCfg || !FrmCfg->SeccionM().Campos().ExisteCmp(nombre, def) || !def) return std::nullopt;
  const int i = def->IndexCmp();
  if (i < 0 || i >= Campos().Count()) return std::nullopt;
  return CampoCabecera{i, campo(i).Texto().toString()};
}

// Enter in a header field, by the field's Enter action: on to the next
// field (a look-up first checked, a forced list opened for a value it does
// not hold), the save from the last field, the items, or the save.
void frmDocumentosES::Campos_KeyPress(int Index, ArgsCaracter& a) {
  if (a.KeyAscii != kEnter) return;
  Campo& c = campo(Index);
  const QString accion = c.AccionENTER.toUpper();
  const bool enMano = Botones->EsNuevo() || Botones->EsEditado();
  const bool ultimo = Index >= Botones->UltimoCampoVisible;
  if (accion == QLatin1String("ITEMS")) {
    a.KeyAscii = 0;
    AbrirItems();
  } else if (accion == QLatin1String("GUARDAR")) {
    a.KeyAscii = 0;
    Botones->cmdBD_Click(ComandoBarra::Guardar);
  } else if (accion != QLatin1String("TABSIG") && !accion.isEmpty()) {
    if (!ultimo) return;
    a.KeyAscii = 0;
    if (enMano) Botones->cmdBD_Click(ComandoBarra::Guardar);
  } else if (c.TieneBusqueda) {
    a.KeyAscii = 0;
    EnterConBusqueda(c);
  } else if (ultimo) {
    a.KeyAscii = 0;
    if (enMano) Botones->cmdBD_Click(ComandoBarra::Guardar);
  } else {
    EnviarTab();
  }
}

// A header field takes the focus: its help in the status bar; the term
// field gets the client's term when it holds none.
void frmDocumentosES::Campos_GotFocus(int Index) {
  EnfoqueCampos = true;
  const auto cmp = FrmCfg ? FrmCfg->SeccionM().Campos().Item(Index + 1) : nullptr;
  if (cmp && !cmp->MensajeBE.trimmed().isEmpty()) MensajeEstado(cmp->MensajeBE.trimmed(), 1);
  Campo& c = campo(Index);
  if (c.NombreCampo.toUpper() != QLatin1String("PLAZO") || !ed_) return;
  const QString texto = c.Texto().toString();
  const QString nuevo = PlazoAlEntrar(*ed_, [this](const QString& n) { return CampoDe(n); }, texto, credito_);
  if (nuevo != texto) c.setTexto(nuevo);
}

// From the header into the items the document in hand is saved first, once
// per passage; a failed save keeps the header unsaved and says so.
void frmDocumentosES::Rejilla_GotFocus() {
  const bool desdeCabecera = EnfoqueCampos;
  EnfoqueCampos = false;
  if (desdeCabecera && (Botones->EsNuevo() || Botones->EsEditado())) {
    if (Botones->EsNuevo()) Botones->AccionReg = Posicion(ComandoBarra::Nuevo);
    if (!GuardarCabecera(*Botones)) {
      MensajeEstado(QStringLiteral("El registro no se pudo guardar"), 1);
      return;
    }
  }
  Rejilla->Enfocar();
}
