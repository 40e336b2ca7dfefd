/*
 * Builds the record toolbar's buttons and search panel, holds the master data set and carries its
 * current row to the controls the host handed over. A data set comes in through setConjuntoDatos
 * or is read again by Refrescar; Mostrar then takes the row to the field controls, the grid, the
 * detail rows and the subtotals, in that order. These steps share rs1_, and movido_ has to follow
 * it: code here that replaces or releases rs1_ also drops the old connection. ModoBotones switches
 * between browsing and editing, and steps for controls the host has not handed over are skipped.
 */
#include "ZerbatSQL/toolbar/BotonesStandard.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/cToolTipText.h"
#include "ZerbatSQL/toolbar/EscapeCancelar.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "ZerbatSQL/toolbar/PasoBotones.h"
#include "ZerbatSQL/controls/RejillaBarra.h"
#include "ZerbatSQL/toolbar/TextosEstado.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/Forma.h"
#include "platform/ui/IconosEstandar.h"
#include "platform/ui/MascaraPartes.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::recordset::RecordsetPtr;
using zbt::ui::twipsRect;

namespace {

// One row of kBotones. The row's index is also the button's place in cmdBD_ and the number given
// to Comando(), so moving a row would put a picture and tip on another command.
struct DisenoBoton {
  const char* tip;
  int left, top;
  QStyle::StandardPixmap imagen;
  const char* tema = nullptr;  // the icon theme's picture, when the style's says less
};
// The fourteen buttons in the order of their commands: tool tip, place
// inside Frame1 (twips) and picture.
const DisenoBoton kBotones[kComandosBarra] = {
    {"Primer registro", 120, 200, QStyle::SP_MediaSkipBackward},
    {"Registro anterior", 720, 200, QStyle::SP_MediaSeekBackward},
    {"Registro Siguiente", 1320, 200, QStyle::SP_MediaSeekForward},
    {"Ultimo registro", 1920, 200, QStyle::SP_MediaSkipForward},
    {"Nuevo registro", 120, 750, QStyle::SP_FileIcon, "document-new"},
    {"Editar registro", 720, 750, QStyle::SP_FileDialogDetailedView},
    {"Cancelar", 1320, 750, QStyle::SP_DialogCancelButton},
    {"Guardar", 1920, 750, QStyle::SP_DialogSaveButton, "document-save"},
    {"Eliminar", 2640, 200, QStyle::SP_TrashIcon, "user-trash"},
    {"Busqueda", 4080, 200, QStyle::SP_FileDialogContentsView},
    {"Vista Preliminar", 2640, 750, QStyle::SP_FileDialogInfoView, "document-print-preview"},
    {"Imprimir", 3240, 750, QStyle::SP_DriveFDIcon, "document-print"},
    {"Cambiar Vista", 3240, 200, QStyle::SP_FileDialogListView},
    {"Salir", 4080, 750, QStyle::SP_DialogCloseButton},
};

using C = ComandoBarra;

// The commands of the browsing mode: disabled while a record is in hand.
constexpr ComandoBarra kComandosNavegacion[] = {C::Primero,   C::Anterior, C::Siguiente,       C::Ultimo,
                                                C::Nuevo,     C::Editar,   C::Eliminar,        C::Buscar,
                                                C::VistaPreliminar, C::Imprimir, C::CambiarVista, C::Salir};

using zbt::vb::isNullOrEmpty;

// The parent owns the frame, so callers never delete it. Measures come in twips, relative to the
// parent, and a negative top such as Frame1's -10 starts slightly above its edge.
QFrame* Marco(QWidget* padre, int left, int top, int width, int height) {
  auto* f = new QFrame(padre);
  f->setFrameShape(QFrame::NoFrame);
  f->setGeometry(twipsRect(left, top, width, height));
  return f;
}

// A rounded outline of the toolbar's groups.
zbt::ui::Forma* Forma(QWidget* padre, const QString& nombre, const QRect& lugar, const QColor& borde) {
  auto* f = new zbt::ui::Forma(padre);
  f->setObjectName(nombre);
  f->setGeometry(lugar);
  f->setRadio(6);
  f->setColorBorde(borde);
  return f;
}

// Only moved, never given a size: the label keeps the one Qt gives it, so a longer text needs a
// look at what stands beside it.
QLabel* Etiqueta(QWidget* padre, const QString& texto, int left, int top) {
  auto* l = new QLabel(texto, padre);
  l->move(zbt::ui::twipsToPixels(left), zbt::ui::twipsToPixels(top));
  return l;
}

}  // namespace

BotonesStandard::BotonesStandard(QWidget* parent) : QWidget(parent) {
  resize(zbt::ui::twipsSize(5190, 2730));
  CrearBotones();
  // The toolbar stands over the top of its window's fields, so its search
  // panel opens over them; folded, it must leave their clicks to them.
  zbt::ui::RecortarAPartes(this);
  // A default the host may replace. It captures this, so a copy of the function must not outlive
  // the toolbar.
  SuperarDependencias = [this](ComandoBarra comando, cScriptSQL& lote) { return ControlDependencias(comando, lote); };
  // Esc goes through the button's click and not straight to the command, so it takes the same path
  // as the mouse. The enabled state is asked again at the moment of the key.
  escape_ = new EscapeCancelar(*this, [this] {
    if (cmdBD(C::Cancelar)->isEnabled()) cmdBD(C::Cancelar)->click();
  });
  tmpADO_ = new QTimer(this);
  tmpADO_->setInterval(2000);  // its ticks have no visible effect
  // The status texts and the tool tips are extras: each has a step of its own, so trouble in one
  // is kept apart from the other and from the rest of the construction.
  PasoSilencioso([] { EscribirTextosEstado(); });
  PasoSilencioso([this] {
    toolTipsBotones_ = new cToolTipText(this);
    toolTipsBotones_->setStyle(1);
    toolTipsBotones_->setIcon(1);
    toolTipsBotones_->setDelayTime(50);
  });
}

BotonesStandard::~BotonesStandard() = default;

// Makes the buttons once, as children of Frame1, and leaves them in the browsing state: "Cancelar"
// and "Guardar" start disabled because no record is in hand yet.
void BotonesStandard::CrearBotones() {
  frame1_ = Marco(this, 60, -10, 4815, 1335);
  // The grey rounded plate the buttons sit on.
  auto* fondo = Forma(frame1_, QStringLiteral("Shape1"), twipsRect(0, 120, 4815, 1215), QColor(0xa0, 0xa0, 0xa0));
  fondo->setRelleno(QColor(0x80, 0x80, 0x80));
  for (int x : {2520, 3840}) {
    auto* linea = Marco(frame1_, x, 120, 15, 1200);
    linea->setFrameShape(QFrame::VLine);
  }
  // A command not offered has no light plate: its button takes the grey of
  // the plate the buttons sit on, so an enabled button and a disabled one
  // differ at a glance, whatever the colours of their pictures.
  QPalette botones = frame1_->palette();
  // Only the disabled colour group is changed; enabled buttons keep the palette's own colour. The
  // plate's fill must already be set, since the colour is read back from it.
  botones.setColor(QPalette::Disabled, QPalette::Button, fondo->Relleno());
  for (int i = 0; i < kComandosBarra; ++i) {
    const DisenoBoton& d = kBotones[i];
    ComandoBarra comando = C::Primero;
    // Turns the index into its command; the value given above is only a start. The click handler
    // captures the command by value, so each button keeps its own after the loop moves on.
    Comando(i, comando);
    auto* b = new QToolButton(frame1_);
    b->setObjectName(QStringLiteral("cmdBD_%1").arg(i));
    b->setToolTip(QString::fromUtf8(d.tip));
    b->setIcon(d.tema ? zbt::ui::iconoTema(this, QString::fromLatin1(d.tema), d.imagen) : zbt::ui::iconoEstandar(this, d.imagen));
    b->setIconSize(QSize(20, 20));
    b->setPalette(botones);
    b->setGeometry(twipsRect(d.left, d.top, 450, 450));
    connect(b, &QToolButton::clicked, this, [this, comando] { ClicBoton(comando); });
    // Sends the button's events through the toolbar's eventFilter before the button handles them.
    b->installEventFilter(this);
    cmdBD_[size_t(i)] = b;
  }
  cmdBD(C::Cancelar)->setEnabled(false);
  cmdBD(C::Guardar)->setEnabled(false);
}

// Makes the panel hidden under the buttons. Its control pointers are null until this has run, so
// they are reached through PanelBusqueda(), not directly. Running it twice would leave a second
// set of widgets under the same parent.
void BotonesStandard::CrearPanelBusqueda() {
  frame2_ = Marco(this, 60, 1320, 4815, 1335);
  frame2_->setVisible(false);
  Forma(frame2_, QStringLiteral("Shape2"), twipsRect(0, 0, 4815, 1320), QColor(0x80, 0x80, 0x80));
  Etiqueta(frame2_, QStringLiteral("Buscar por:"), 120, 150);
  cmbLC_ = new QComboBox(frame2_);
  cmbLC_->setGeometry(twipsRect(120, 360, 2055, 315));
  Etiqueta(frame2_, QStringLiteral("Palabra clave:"), 120, 740);
  txtPalCla_ = new QLineEdit(frame2_);
  txtPalCla_->setGeometry(twipsRect(120, 950, 3735, 285));
  const char* tips[] = {"Buscar Primero", "Buscar Anterior", "Buscar Siguiente", "Buscar ultimo"};
  const QStyle::StandardPixmap imagenes[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                             QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QToolButton(frame2_);
    b->setToolTip(QString::fromUtf8(tips[i]));
    b->setIcon(zbt::ui::iconoEstandar(this, imagenes[i]));
    // A step of 600 twips with a width of 495 leaves 105 between buttons: they start at 2280,
    // 2880, 3480 and 4080.
    b->setGeometry(twipsRect(2280 + 600 * i, 260, 495, 450));
    buscar_[size_t(i)] = b;
  }
  cmdBus_ = new QToolButton(frame2_);
  cmdBus_->setToolTip(QStringLiteral("Busqueda"));
  cmdBus_->setIcon(zbt::ui::iconoEstandar(this, QStyle::SP_DialogCloseButton));
  cmdBus_->setGeometry(twipsRect(3960, 840, 615, 440));
}

void BotonesStandard::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  setEntornoDatos(contexto.ED);
}

// The watchdog only marks that a statement runs. It hands nothing to the
// message loop: the data environment keeps the windows painted meanwhile and
// swallows user input, so no command can start in the middle of another.
void BotonesStandard::setEntornoDatos(zbt::ado::ZbtADO* ed) {
  // The old environment's signals are dropped first; otherwise setting the same one twice would
  // start the timer twice per statement, and a replaced one would still drive it.
  disconnect(antes_);
  disconnect(despues_);
  ed_ = ed;
  if (!ed_) return;
  // A direct connection runs inside the emission, so the timer is started before the environment
  // goes on to execute. A queued one would wait for the message loop.
  antes_ = connect(ed_, &zbt::ado::ZbtADO::BeforeExecute, this, [this] { tmpADO_->start(); }, Qt::DirectConnection);
  despues_ = connect(ed_, &zbt::ado::ZbtADO::AfterExecute, this, [this] { tmpADO_->stop(); }, Qt::DirectConnection);
}

void BotonesStandard::setConjuntoDatos(RecordsetPtr rs) {
  // Without this the previous set, if someone else still holds it, would go on writing its
  // position to the status bar. The new set is connected before MoverFinal so that its move is
  // heard.
  disconnect(movido_);
  rs1_ = std::move(rs);
  if (rs1_) movido_ = connect(rs1_.get(), &zbt::recordset::Recordset::moveComplete, this, [this] { AlMoverse(); });
  MoverFinal();
  // An empty data set has no move to report: the position of the one before
  // it must not stay in the status bar.
  if (rs1_) AlMoverse();
}

// The position of the master data set in panel 1 of the status bar.
void BotonesStandard::AlMoverse() {
  // Needs rs1_ set. A negative count is treated like an empty set, so the panel never shows a
  // total such as -1.
  const qint64 total = rs1_->recordCount();
  if (total <= 0)
    MensajeEstado(QStringLiteral("No hay registros para mostrar"), 1);
  else
    MensajeEstado(QStringLiteral("Registro: %1 de %2").arg(rs1_->absolutePosition()).arg(total), 1);
}

// The flag records that the host made the call, even with an empty list. ModoBotones looks at it
// first, so once text boxes are handed over the field controls in campoPrin_ are no longer
// switched there.
void BotonesStandard::setTextB(QList<QLineEdit*> cajas) {
  textB_ = std::move(cajas);
  tieneTextB_ = true;
}
void BotonesStandard::setRejilla2(QWidget* r) {
  rejilla2_ = r;
  tieneRejilla2_ = true;
}
void BotonesStandard::setRejillaEspecial01(RejillaBarra* r) {
  rejillaEspecial01_ = r;
  tieneRejillaEspecial01_ = true;
}
void BotonesStandard::setRejillaEspecial02(RejillaBarra* r) {
  rejillaEspecial02_ = r;
  tieneRejillaEspecial02_ = true;
}
void BotonesStandard::setCampoPrin(MatrizCampos* m) {
  campoPrin_ = m;
  tieneCampoPrin_ = true;
}
void BotonesStandard::setRtBox(QWidget* r) {
  rtBox_ = r;
  tieneRtBox_ = true;
}
void BotonesStandard::setCampoSubT(MatrizCampos* m) {
  campoSubT_ = m;
  tieneCampoSubT_ = true;
}

QString BotonesStandard::TablaPri() const { return FrmCfg ? FrmCfg->SeccionM().TablaPri : QString(); }

// Without a data set this raises the closed-recordset error; the other failures answer Default
// with a reason in Error. A Null or empty value gives Default too, but leaves Error empty, which
// is how a caller tells the cases apart.
QVariant BotonesStandard::Field(const QString& StrCampo, const QVariant& Default, QString* Error) const {
  if (Error) Error->clear();
  if (!rs1_) zbt::recordset::raiseClosed();
  if (rs1_->bof() || rs1_->eof()) {
    if (Error) *Error = QStringLiteral("No hay un registro activo");
    return Default;
  }
  if (zbt::ado::zbtAdoBL().ExisteCampoRS(rs1_, StrCampo)) {
    const QVariant v = rs1_->value(StrCampo);
    return isNullOrEmpty(v) ? Default : v;
  }
  if (Error) *Error = QStringLiteral("El campo << ") + StrCampo + QStringLiteral(" >> No existe");
  return Default;
}

// Also stores the key in IdRS. Before the first open it returns an empty value and leaves IdRS
// alone; an empty data set gives 0. When the key column cannot be read, the user is told, IdRS
// becomes 0 and the caller gets an empty value.
QVariant BotonesStandard::Llave() {
  if (!AbrioRS) return {};
  try {
    IdRS = rs1_->recordCount() > 0 ? rs1_->value(LLavePri) : QVariant(0);
    return IdRS;
  } catch (const zbt::vb::VbError&) {
    zbt::ui::message(QStringLiteral("El campo Llave de este formulario esta mal definido"));
    IdRS = 0;
    return {};
  }
}

void BotonesStandard::CerrarCRs() {
  // Each close is a separate silent step, so one that fails does not keep the others from closing.
  // The pointers are released afterwards in every case, even for a set whose close was skipped.
  PasoSilencioso([this] {
    if (rs1_) rs1_->close();
  });
  PasoSilencioso([this] {
    if (TieneSub && cr2_) cr2_->close();
  });
  PasoSilencioso([this] {
    if (tieneCampoSubT_ && rsSubtotales_) rsSubtotales_->close();
  });
  disconnect(movido_);
  rs1_.reset();
  cr2_.reset();
  rsSubtotales_.reset();
}

// Runs the full command and not a bare moveLast, so whatever the "Ultimo registro" command does
// besides moving happens here too.
void BotonesStandard::MoverFinal() { cmdBD_Click(C::Ultimo); }

// The browsing and editing modes: fields, grids, buttons, the event, then the
// user's rights, which only ever disable.
void BotonesStandard::ModoBotones(ModoBarra Modo) {
  const bool edicion = Modo == ModoBarra::Edicion;
  const QString titulo = QStringLiteral("Error inesperado << ModoBotones >>");
  if (tieneTextB_) {
    // A box that fails ends the whole change of mode: grids, buttons and the CambiarModo event are
    // not reached, and boxes already switched stay switched.
    for (QLineEdit* caja : textB_)
      if (!PasoBotones(titulo, [&] { caja->setReadOnly(!edicion); })) return;
  } else if (tieneCampoPrin_) {
    for (int i = 0; i < campoPrin_->Count(); ++i) {
      Campo& c = (*campoPrin_)(i);
      // Controls of the style ETIQUETA stay locked in editing mode too; the comparison ignores
      // case.
      const bool etiqueta = c.Estilo().toUpper() == QLatin1String("ETIQUETA");
      c.setLocked(!edicion || etiqueta);
      if (edicion) c.NuevoEditado = true;
      else c.TerminarEdicion();
    }
  }
  if (tieneRejillaEspecial01_ && rejillaEspecial01_) rejillaEspecial01_->ModoBt(edicion);
  if (tieneRejillaEspecial02_ && rejillaEspecial02_) {
    // The grid is told the master's mode before its own buttons are set.
    rejillaEspecial02_->setPrincipalModEdit(edicion);
    rejillaEspecial02_->ModoBt(edicion);
  }
  for (ComandoBarra c : kComandosNavegacion) cmdBD(c)->setEnabled(!edicion);
  cmdBD(C::Cancelar)->setEnabled(edicion);
  cmdBD(C::Guardar)->setEnabled(edicion);
  ActualizarEscape();
  // The event comes before the rights on purpose: a slot that enables "Nuevo", "Editar" or
  // "Eliminar" cannot leave them enabled for a user without the right.
  ArgsCambiarModo args{Modo, AccionReg};
  emit CambiarModo(args);
  AplicarPermisos();
}

// Esc presses "Cancelar" while a record is in hand and no search is open
// (the search panel's Esc closes the panel).
void BotonesStandard::ActualizarEscape() { escape_->Activar(cmdBD(C::Cancelar)->isEnabled() && !EstaBuscando); }

// Never enables anything, so it has to run after the code that enables the buttons; run earlier,
// its work would be undone.
void BotonesStandard::AplicarPermisos() {
  if (!SePuedeInsertar) cmdBD(C::Nuevo)->setEnabled(false);
  if (!SePuedeActualizar) cmdBD(C::Editar)->setEnabled(false);
  if (!SePuedeEliminar) cmdBD(C::Eliminar)->setEnabled(false);
}

void BotonesStandard::Mostrar() {
  if (!rs1_) return;
  const QString titulo = QStringLiteral("Error inesperado [Bt ") + TextoEstado(AccionReg) + QStringLiteral("]");
  // A row lost under the cursor (3021) goes back to the first one and tries again.
  auto paso = [&](const std::function<void()>& f) {
    // The step is retried once only. A second failure, another error number or an empty data set
    // goes out to PasoBotones, and the steps that follow are then not run.
    return PasoBotones(titulo, [&] {
      try {
        f();
      } catch (const zbt::recordset::RecordsetError& e) {
        if (e.number() != 3021 || rs1_->recordCount() < 1) throw;
        rs1_->moveFirst();
        f();
      }
    });
  };
  if (tieneCampoPrin_ && !paso([&] { MostrarCampos(); })) return;
  // View 2 is the grid of master records: its row is moved to the data set's position, so grid and
  // toolbar stand on the same record.
  if (vistaActual_ == 2 && rejillaEspecial01_ && !paso([&] { rejillaEspecial01_->MoverA(int32_t(rs1_->absolutePosition())); }))
    return;
  Enlazar();
  if (!FrmCfg || !FrmCfg->TieneST) return;
  if (tieneCampoSubT_ && !paso([&] { SubTotBD(); })) return;
  // 2 tells the host that the form has a detail section, 1 that it has only the master.
  ArgsActSubtotales args{uint8_t(TieneSub ? 2 : 1)};
  emit ActSubtotales(args);
}

// The current row into the field controls, each control by its column.
void BotonesStandard::MostrarCampos() {
  // Reset for each row, so a cancelled record does not leave its mark on the next one. An empty
  // data set clears the controls and returns, with IdRS and Numero as they were.
  anulado_ = false;
  MatrizCampos& campos = *campoPrin_;
  if (rs1_->recordCount() <= 0) {
    for (int i = 0; i < campos.Count(); ++i) campos(i).setTexto(QString());
    return;
  }
  auto& m = FrmCfg->SeccionM();
  const QVariant llave = rs1_->value(int(m.IdxLlaveUnica));
  // A Null key still gets a value fitting its type: an empty variant for a numeric or autonumber
  // key, an empty string for other types. If the definition lacks the key field, the value is
  // stored as read.
  if (isNullOrEmpty(llave)) {
    zbt::app::cCampoPtr def;
    if (!m.Campos().ExisteCmp(m.LlaveUnica, def)) IdRS = llave;
    else {
      const bool numero = def->Clase == zbt::ado::TipoValor::Numero || def->Clase == zbt::ado::TipoValor::Autonumerico;
      IdRS = numero ? QVariant() : QVariant(QString());
    }
  } else {
    IdRS = llave;
  }
  // The column wins over the hook: with an ANULADO column present the hook is not asked, even when
  // the column is Null, which counts as not cancelled.
  if (zbt::ado::zbtAdoBL().ExisteCampoRS(rs1_, QStringLiteral("ANULADO"))) {
    const QVariant v = rs1_->value(QStringLiteral("ANULADO"));
    if (!isNullOrEmpty(v)) anulado_ = zbt::vb::CBool(v);
  } else if (Ganchos.Anulado) {
    anulado_ = Ganchos.Anulado(*this);
  }
  const int columnas = int(rs1_->fields().size());
  // Control and column are paired by position and then checked by name. Control 3 takes column 3
  // only if the names match without regard to case; otherwise it keeps its old content. Surplus
  // controls or columns are ignored.
  for (int i = 0; i < campos.Count() && i < columnas; ++i) {
    Campo& c = campos(i);
    const QString nombre = rs1_->fields()[i].name.toUpper();
    if (c.NombreCampo.toUpper() != nombre) continue;
    const QVariant v = rs1_->value(i);
    const bool nulo = isNullOrEmpty(v);
    if (nombre == QLatin1String("NUMERODOC") || nombre == QLatin1String("NUMEROCOMP"))
      Numero = nulo ? QString() : v.toString();
    c.setDescripcion(QString());
    if (nulo) {
      c.setTexto(QString());
      c.setValorAnterior(QString());
    } else {
      c.setTexto(v);
      // The text as read is kept as the previous value, so a later change can be told from what
      // the data set held.
      c.setValorAnterior(v.toString());
      c.Describir(QStringLiteral("="));
    }
    c.setLocked(true);
  }
}

void BotonesStandard::ReleerConjunto() {
  if (!rs1_ || !ed_) return;
  // The bookmark is taken before the set is replaced. If the open fails or returns nothing, rs1_
  // and its connection are still the old ones and the toolbar goes on with them.
  const QVariant marca = rs1_->bookmark();
  auto nuevo = ed_->OpenRS(rs1_->source(), 1, 3, false, true);
  if (!nuevo) return;
  disconnect(movido_);
  rs1_ = nuevo;
  movido_ = connect(rs1_.get(), &zbt::recordset::Recordset::moveComplete, this, [this] { AlMoverse(); });
  rs1_->setBookmark(marca);
}

// ModoRefresh chooses the way: NORMAL, in any case, reopens the same source and returns to the
// same row; other values go through AbrirRS as a refresh. Does nothing without a form definition.
void BotonesStandard::Refrescar() {
  if (!FrmCfg) return;
  auto& m = FrmCfg->SeccionM();
  if (m.ModoRefresh.toUpper() == QLatin1String("NORMAL")) {
    PasoSilencioso([&] { ReleerConjunto(); });
  } else {
    AbrirRS(m.ObjetoSQL.toLower(), {}, true);
    // Both flags are needed to stop here. An error that does not close the form falls through and
    // the record is shown again.
    if (ErrorRS && cerrandoFormulario_) {
      zbt::ui::message(
          QStringLiteral("Ocurrio un error cargando datos, se recomienda cerrar el Formularios y Volverlo a abrir"));
      return;
    }
  }
  // The grid that shows the records is bound to the data set read, then
  // shown on the record kept: what it shows current is what the toolbar acts on.
  if (rejillaEspecial01_ && vistaActual_ == 2) ActualizarRejilla();
  PasoSilencioso([&] { Mostrar(); });
  // Mostrar binds the detail rows itself, but not when one of its earlier steps fails; this
  // binding runs even then.
  if (TieneSub) PasoSilencioso([&] { Enlazar(); });
}

// In twips, like the layout measures. Without a host or a main window it falls back to the
// toolbar's own top-level window.
int BotonesStandard::AnchoVentanaPrincipal() const {
  QWidget* principal = contexto_.anfitrion ? contexto_.anfitrion->VentanaPrincipal() : nullptr;
  if (!principal) principal = window();
  return zbt::ui::pixelsToTwips(principal->width());
}
