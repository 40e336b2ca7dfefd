// The search panel: a field of the form and a keyword become a find
// criterion on the master data set (a text prefix, a date or a number),
// found from the first, the previous, the next or the last record, after
// reading the data set again when the section refreshes "NORMAL". BuscarPASU
// is also how host windows put the toolbar on a given record.
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/controls/OrdenFoco.h"
#include "ZerbatSQL/toolbar/PasoBotones.h"
#include "libs/ZbtAdoDB/Criterios.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Numbers.h"

using namespace zbt::recordset;

namespace {

const QString kTituloBuscar = QStringLiteral("Error inesperado [Bt Sub BuscarPASU]");

bool EsTipoTexto(int tipo) {
  return tipo == 10 || tipo == adChar || tipo == adVarChar || tipo == adLongVarChar || tipo == adVarWChar ||
         tipo == adWChar || tipo == adLongVarWChar;
}
bool EsTipoFecha(int tipo) { return tipo == adDBTimeStamp || tipo == adDBDate || tipo == adDate; }

using zbt::ado::LiteralCriterio;

}  // namespace

void BotonesStandard::ConectarPanelBusqueda() {
  // The buttons' index is the idx of BuscarPASU: 0 first, 1 previous, 2 next, 3 last. Clicks are
  // dropped while a command is running.
  for (int i = 0; i < 4; ++i)
    connect(buscar_[size_t(i)], &QToolButton::clicked, this, [this, i] {
      if (comandosEnCurso_ > 0) return;
      ClicBuscar(i);
    });
  connect(cmdBus_, &QToolButton::clicked, this, [this] {
    if (comandosEnCurso_ == 0) cmdBus_Click();
  });
  // A new keyword makes Enter search from the first record again; choosing another field only
  // marks the criterion as changed.
  connect(txtPalCla_, &QLineEdit::textChanged, this, [this] {
    CambioCriterio = true;
    predeterminado_ = 0;
  });
  connect(cmbLC_, &QComboBox::currentIndexChanged, this, [this] { CambioCriterio = true; });
  // Enter presses the panel's default search button, Esc closes the panel.
  for (int tecla : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
    auto* enter = new QShortcut(QKeySequence(tecla), frame2_);
    // Limits the key to the times when focus is inside the panel. The shortcut clicks the button,
    // so the running-command check applies to it too.
    enter->setContext(Qt::WidgetWithChildrenShortcut);
    connect(enter, &QShortcut::activated, this, [this] { buscar_[size_t(predeterminado_)]->click(); });
  }
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), frame2_);
  esc->setContext(Qt::WidgetWithChildrenShortcut);
  connect(esc, &QShortcut::activated, cmdBus_, &QToolButton::click);
}

// Builds and wires the panel on first use only; a second wiring would make each click act twice.
// The method is const, so the cast is what lets it create the widgets.
const BotonesStandard& BotonesStandard::PanelBusqueda() const {
  if (frame2_) return *this;
  auto& yo = const_cast<BotonesStandard&>(*this);
  yo.CrearPanelBusqueda();
  yo.ConectarPanelBusqueda();
  SeguirEnFoco(frame1_, frame2_);
  return *this;
}

void BotonesStandard::AbrirPanelBusqueda() {
  PanelBusqueda();
  emit Busqueda();
  PasoSilencioso([&] {
    frame2_->move(frame2_->x(), frame1_->y());
    frame1_->hide();
    frame2_->show();
    frame2_->raise();
  });
  EstaBuscando = true;
  PasoSilencioso([&] {
    // The list position is later used as an index into the fields of rs1_, so the form's fields
    // must come in the same order as the record set's columns. Refilling the list also fires
    // currentIndexChanged, which marks the criterion as changed.
    cmbLC_->clear();
    for (const auto& cmp : FrmCfg->SeccionM().Campos().Items()) cmbLC_->addItem(cmp->Titulo);
    cmbLC_->setCurrentIndex(0);
  });
  predeterminado_ = 0;
  ActualizarEscape();
  PasoSilencioso([&] { cmbLC_->setFocus(); });
}

void BotonesStandard::cmdBus_Click() {
  PasoSilencioso([&] {
    frame1_->show();
    frame1_->raise();
    if (frame2_) frame2_->hide();
  });
  EstaBuscando = false;
  ActualizarEscape();
}

// Returns true while the panel is open even if a running command keeps it from closing, so the
// caller knows the key was meant for the panel.
bool BotonesStandard::EscapeEnBusqueda() {
  if (!EstaBuscando || !frame2_) return false;
  if (comandosEnCurso_ == 0) cmdBus_Click();
  return true;
}

// The chosen field and the keyword as a criterion: texts by their beginning,
// dates by the day, other columns by the number the keyword begins with.
bool BotonesStandard::ConstruirCriterio() {
  const int i = cmbLC()->currentIndex();
  if (!rs1_ || i < 0 || i >= int(rs1_->fields().size())) return false;
  const FieldInfo& campo = rs1_->fields()[size_t(i)];
  const QString palabra = txtPalCla()->text();
  if (palabra.trimmed().isEmpty()) {
    zbt::ui::message(QStringLiteral("Especifique Palabra Clave"), zbt::ui::Buttons::Ok, zbt::ui::Icon::Information,
                     QStringLiteral("Buscar..."));
    return false;
  }
  if (EsTipoTexto(campo.type)) {
    // Trimming comes after the % is added, so leading spaces go but a trailing one stays: " Ana "
    // searches for "Ana %".
    criterio_ = campo.name + QStringLiteral(" LIKE ") + LiteralCriterio((palabra + QLatin1Char('%')).trimmed());
  } else if (EsTipoFecha(campo.type)) {
    // Any time typed with the date is dropped, and the criterion carries only year, month and day.
    const QDate fecha = zbt::vb::IsDate(palabra.trimmed()) ? zbt::vb::CDate(palabra.trimmed()).date() : QDate();
    if (!fecha.isValid()) {
      zbt::ui::message(QStringLiteral("Especifique Palabra Clave"), zbt::ui::Buttons::Ok, zbt::ui::Icon::Information,
                       QStringLiteral("Buscar..."));
      return false;
    }
    criterio_ = campo.name + QStringLiteral(" = '") + fecha.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('\'');
  } else {
    // Val reads the leading number: "12abc" searches for 12, and a keyword with no number at its
    // start searches for 0.
    criterio_ = campo.name + QStringLiteral(" = ") + zbt::ado::LiteralNumero(zbt::vb::Val(palabra.trimmed()));
  }
  return true;
}

void BotonesStandard::ClicBuscar(int i) {
  EnComando enCurso(*this);
  // With nothing changed the stored criterion serves again, which is how previous and next repeat
  // the same search.
  if (CambioCriterio) {
    bool seguir = false;
    PasoSilencioso([&] { seguir = ConstruirCriterio(); });
    if (!seguir) return;
  }
  if (criterio_.isEmpty()) {
    zbt::ui::message(QStringLiteral("Especifique Palabra Clave"), zbt::ui::Buttons::Ok, zbt::ui::Icon::Information,
                     QStringLiteral("Buscar..."));
    return;
  }
  BuscarPASU(criterio_, i, QStringLiteral("INTERNO"));
  // In this mode the signal goes out even when nothing matched, since the record set may have been
  // replaced by the reread.
  if (FrmCfg && FrmCfg->SeccionM().ModoRefresh.toUpper() == QLatin1String("NORMAL")) emit SeMovio();
}

void BotonesStandard::BuscarPASU(const QString& Criterio, int idx, const QString& OrigenLlamada) {
  const bool interno = OrigenLlamada.toUpper() == QLatin1String("INTERNO");
  zbt::ui::CursorEspera cursor;
  QVariant marca;
  // Taken before the reread, because the position has to be carried over to the new record set and
  // restored if the search finds nothing.
  PasoSilencioso([&] { marca = rs1_->bookmark(); });
  if (FrmCfg && ed_ && FrmCfg->SeccionM().ModoRefresh.toUpper() == QLatin1String("NORMAL")) {
    if (!ed_->VariablesEntorno()) return;
    auto nuevo = ed_->OpenRS(rs1_ ? rs1_->source() : QString(), 1, 3, false, true);
    // The connection belongs to the old record set; it is cut before the swap and made again on
    // the new one, so AlMoverse follows the data now in rs1_.
    disconnect(movido_);
    rs1_ = nuevo;
    if (!rs1_) {
      zbt::ui::message(QStringLiteral("Pacere que ha perdido conexión con el Servidor, Cierre la Sesion y veulva a "
                                      "entrar. \r\nSi el problema persiste Consulte a Soporte Tecnico"));
      return;
    }
    movido_ = connect(rs1_.get(), &Recordset::moveComplete, this, [this] { AlMoverse(); });
    // The grid showing the records is bound to the data set read: a click
    // on it after the search still moves the toolbar's record.
    if (rejillaEspecial01_ && vistaActual_ == 2) ActualizarRejilla();
  }
  // Previous and next count from the current record, so the position must be back in place before
  // the search starts.
  PasoSilencioso([&] { rs1_->setBookmark(marca); });
  bool encontrado = true;
  const bool completo = PasoBotones(kTituloBuscar, [&] {
    if (!rs1_) zbt::recordset::raiseClosed();
    // First and last skip 0 rows, so the end record itself can match. Previous and next skip 1,
    // otherwise a matching current record would be found again: from record 5, next starts at 6
    // and previous at 4. Any other idx moves nothing and keeps the restored position.
    switch (idx) {
      case 0:
        rs1_->moveFirst();
        rs1_->find(Criterio, 0, adSearchForward);
        break;
      case 1: rs1_->find(Criterio, 1, adSearchBackward); break;
      case 2: rs1_->find(Criterio, 1, adSearchForward); break;
      case 3:
        rs1_->moveLast();
        rs1_->find(Criterio, 0, adSearchBackward);
        break;
      default: break;
    }
    // A find without a match runs off the end of the record set, in the direction searched.
    encontrado = !rs1_->eof() && !rs1_->bof();
  });
  if (!completo) return;
  if (!encontrado) {
    PasoSilencioso([&] { rs1_->setBookmark(marca); });
    zbt::ui::message(QStringLiteral("No se encontro ninguna coincidencia con el Patrón de Busqueda"));
    if (interno && txtPalCla()->isVisible()) txtPalCla()->setFocus();
    return;
  }
  emit SeMovio();
  if (interno && (idx == 0 || idx == 3)) {
    // After first, Enter goes on to next (2); after last, to previous (1). Without this, repeated
    // Enter would find the same record each time.
    predeterminado_ = idx == 0 ? 2 : 1;
    Buscar(predeterminado_)->setFocus();
  }
  Mostrar();
}
