/*
 * Builds the node exchange window and turns its clicks into calls on one cSincro. The widgets
 * exist from construction, but the engine only from RecibirContexto, which must run before any
 * button is used. IdxNodoSel carries the chosen node to the engine, and the enabled state of
 * cmdExec doubles as the sign that requests are loaded. A run is stopped by setting the engine's
 * Cancelar flag, while reject() holds the window open as long as Procesando is set.
 */
#include "ZerbatSQL/sync/FrmSincronizar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sync/cSincro.h"
#include "platform/ui/DialogService.h"
#include "ZerbatSQL/sync/PiezasVentanas.h"
#include "platform/ui/Twips.h"

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;

// These flags leave a title bar without a close button, so the ordinary way out is cmdCerrar.
FrmSincronizar::FrmSincronizar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("FrmSincronizar"));
  setWindowTitle(QStringLiteral("Sincronizar Datos"));
  setFixedSize(twipsToPixels(8950), twipsToPixels(4450));
  Construir();
}

// Defined here because the header only declares cSincro, and unique_ptr needs the complete type to
// delete it.
FrmSincronizar::~FrmSincronizar() = default;

// Widgets are owned by their Qt parents, so the raw pointers kept in the class are never deleted
// by hand. The signals are connected last, when every widget a handler touches exists.
void FrmSincronizar::Construir() {
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  SSTab1->setGeometry(twipsRect(120, 120, 8655, 3555));
  auto* datos = new QWidget;
  auto* opciones = new QWidget;
  SSTab1->addTab(datos, QStringLiteral("Seleccionar Datos"));
  SSTab1->addTab(opciones, QStringLiteral("Opciones"));

  Frame1 = new QFrame(datos);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  // Designed tops count from the top of the tab control, so the tab height is taken off: 360 - 360
  // puts this frame at 0 on the page.
  Frame1->setGeometry(twipsRect(120, 360 - kAltoPestanas, 3375, 3255));
  auto* forma = new QFrame(Frame1);
  forma->setObjectName(QStringLiteral("ShapeBt"));
  forma->setGeometry(twipsRect(120, 120, 3015, 3015));
  forma->setStyleSheet(QStringLiteral("#ShapeBt { border: 1px solid gray; border-radius: 12px; }"));
  cmdRevSol = BotonSincro("cmdRevSol", QStringLiteral("Revisar Solicitudes"), Frame1, twipsRect(480, 480, 2295, 375));
  cmdRevInt = BotonSincro("cmdRevInt", QStringLiteral("Revisar Integridad"), Frame1, twipsRect(480, 960, 2295, 375));
  cmdSincC = BotonSincro("cmdSincC", QStringLiteral("Sincronizar"), Frame1, twipsRect(480, 1440, 2295, 375));
  auto* nodos = new QLabel(QStringLiteral("Nodos:"), Frame1);
  nodos->setObjectName(QStringLiteral("Label1"));
  nodos->setGeometry(twipsRect(480, 1920, 1575, 255));
  cmbNodos = new QComboBox(Frame1);
  cmbNodos->setObjectName(QStringLiteral("cmbNodos"));
  cmbNodos->setGeometry(twipsRect(480, 2160, 2295, 315));

  fraInformacion = new QGroupBox(QStringLiteral("Preparado para Sincronizar con:"), datos);
  fraInformacion->setObjectName(QStringLiteral("fraInformacion"));
  fraInformacion->setGeometry(twipsRect(3480, 480 - kAltoPestanas, 4935, 3015));
  fraInformacion->hide();
  lblNODO = new QLabel(fraInformacion);
  lblNODO->setObjectName(QStringLiteral("lblNODO"));
  lblNODO->setGeometry(twipsRect(120, 480, 4335, 1215));
  QFont grande = lblNODO->font();
  grande.setPointSize(24);
  lblNODO->setFont(grande);
  lblNODO->setWordWrap(true);

  fraSolicitudes = new QGroupBox(QStringLiteral("Solicitudes"), datos);
  fraSolicitudes->setObjectName(QStringLiteral("fraSolicitudes"));
  fraSolicitudes->setGeometry(fraInformacion->geometry());
  // Shown over the information frame, which must not show through.
  fraSolicitudes->setAutoFillBackground(true);
  fraSolicitudes->hide();
  txtReg = new QPlainTextEdit(fraSolicitudes);
  txtReg->setObjectName(QStringLiteral("txtReg"));
  txtReg->setGeometry(twipsRect(120, 240, 4695, 2175));
  txtReg->setReadOnly(true);
  auto* tira = new QWidget(fraSolicitudes);
  tira->setObjectName(QStringLiteral("Picture1"));
  tira->setGeometry(twipsRect(0, 2520, 4935, 440));
  const char* flechas[] = {"|<", "<", ">", ">|"};
  const int izquierdas[] = {0, 500, 2190, 2565};
  for (int i = 0; i < 4; ++i) {
    cmdMR[i] = BotonSincro("cmdMR", QLatin1String(flechas[i]), tira, twipsRect(izquierdas[i], 0, 375, 375));
    // BotonSincro gave all four the same name; the index makes each one findable. The same index
    // is what cmdMR_Click passes to the engine.
    cmdMR[i]->setObjectName(QStringLiteral("cmdMR(%1)").arg(i));
  }
  txtStatus = new QLineEdit(tira);
  txtStatus->setObjectName(QStringLiteral("txtStatus"));
  txtStatus->setGeometry(twipsRect(880, 0, 1270, 375));
  txtStatus->setReadOnly(true);
  txtStatus->setAlignment(Qt::AlignCenter);
  cmdExec = BotonSincro("cmdExec", QStringLiteral("Ejecutar"), tira, twipsRect(3120, 0, 1695, 375));
  // Stays off until cmdRevSol_Click finds requests; cmdMR_Click reads this state too.
  cmdExec->setEnabled(false);

  // Kept as designed: nothing reads them.
  auto* marco = new QGroupBox(opciones);
  marco->setObjectName(QStringLiteral("Frame2"));
  marco->setGeometry(twipsRect(120, 120, 8295, 2895));
  const struct {
    const char* texto;
    bool marcada;
  } casillas[] = {{"Productos", true}, {"Terceros", true}, {"Documentos de Entrada", false}, {"Documentos de Salida", true}};
  for (int i = 0; i < 4; ++i) {
    Check1[i] = new QCheckBox(QLatin1String(casillas[i].texto), marco);
    Check1[i]->setObjectName(QStringLiteral("Check1(%1)").arg(i));
    Check1[i]->setChecked(casillas[i].marcada);
    Check1[i]->setGeometry(twipsRect(240, 360 + 360 * i, 3000, 285));
    Check1[i]->hide();
  }

  auto* abajo = new QWidget(this);
  abajo->setObjectName(QStringLiteral("Picture2"));
  abajo->setGeometry(twipsRect(240, 3720, 8415, 615));
  lblState = new QLabel(QStringLiteral("Sincronizando..."), abajo);
  lblState->setObjectName(QStringLiteral("lblState"));
  lblState->setGeometry(twipsRect(0, 0, 6615, 255));
  lblState->hide();
  BarraProgreso = new QProgressBar(abajo);
  BarraProgreso->setObjectName(QStringLiteral("BarraProgreso"));
  BarraProgreso->setGeometry(twipsRect(0, 240, 6615, 375));
  BarraProgreso->hide();
  cmdCerrar = BotonSincro("cmdCerrar", QStringLiteral("Cerrar"), abajo, twipsRect(6720, 90, 1575, 405));

  // Connected while the list is still empty, so when ListarNodos changes the current entry,
  // IdxNodoSel and lblNODO follow.
  connect(cmbNodos, &QComboBox::currentIndexChanged, this, [this] { cmbNodos_Click(); });
  connect(cmdRevSol, &QPushButton::clicked, this, [this] { cmdRevSol_Click(); });
  // i is captured by value, since the loop variable is gone when the click arrives.
  for (int i = 0; i < 4; ++i) connect(cmdMR[i], &QPushButton::clicked, this, [this, i] { cmdMR_Click(i); });
  connect(cmdExec, &QPushButton::clicked, this, [this] { cmdExec_Click(); });
  connect(cmdSincC, &QPushButton::clicked, this, [this] { cmdSincC_Click(); });
  // done() does not pass through reject(), so the Procesando test there does not cover this
  // button; Botones(false) disables it during a run instead.
  connect(cmdCerrar, &QPushButton::clicked, this, [this] { done(Accepted); });
}

// The order matters: the engine gets its user and data environment, then its signals are
// connected, and only then are the nodes listed. lblNODO is cleared first because listing may fill
// it through cmbNodos_Click. The session is dereferenced here and must not be null.
void FrmSincronizar::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  lblNODO->clear();
  oSinc_ = std::make_unique<cSincro>(contexto.sesion);
  oSinc_->NomUsuario = contexto.sesion->UsuarioActivo;
  oSinc_->ClaveUsuario = contexto.sesion->ClaveUsuarioActivo;
  oSinc_->setEDMASTER(contexto.ED);
  Conectar();
  oSinc_->ListarNodos(cmbNodos);
  fraInformacion->show();
}

// The position text is written from the engine's signal rather than from the click, so it follows
// the record set itself, as in "3 de 12". RsVS is read when the signal fires and may be null.
void FrmSincronizar::Conectar() {
  cSincro* s = oSinc_.get();
  MostrarProgreso(*s, this, lblState, BarraProgreso, GrupoActual);
  connect(s, &cSincro::MovRsVS, this, [this] {
    const auto rs = oSinc_->RsVS;
    if (rs) txtStatus->setText(QString::number(rs->absolutePosition()) + QStringLiteral(" de ") +
                               QString::number(rs->recordCount()));
  });
}

void FrmSincronizar::cmbNodos_Click() {
  // The index is -1 when the list has no current entry.
  IdxNodoSel = cmbNodos->currentIndex();
  lblNODO->setText(cmbNodos->currentText());
}

void FrmSincronizar::cmdRevSol_Click() {
  fraSolicitudes->show();
  fraSolicitudes->raise();
  if (!oSinc_->AbrirRV(IdxNodoSel)) return;
  const auto rs = oSinc_->rss();
  if (!rs || rs->recordCount() < 1) return;
  // Must come before cmdMR_Click(0), which does nothing while cmdExec is disabled and would leave
  // the first request unshown.
  cmdExec->setEnabled(true);
  cmdMR_Click(0);
}

void FrmSincronizar::cmdMR_Click(int Index) {
  if (cmdExec->isEnabled()) oSinc_->mRsVS(Index, txtReg);
}

void FrmSincronizar::cmdExec_Click() { oSinc_->EjecutarSolicitud(txtReg); }

// cmdExec is switched off with the others but not back on: after a run the requests have to be
// opened again with cmdRevSol, and until then the arrows do nothing either.
void FrmSincronizar::Botones(bool activos) {
  for (QPushButton* b : {cmdRevSol, cmdRevInt, cmdSincC, cmdCerrar}) b->setEnabled(activos);
  if (!activos) cmdExec->setEnabled(false);
}

// Cancelar is cleared before the run so that an earlier stop does not end it at once, and again
// afterwards so that a stop asked for now does not reach later work.
void FrmSincronizar::cmdSincC_Click() {
  IdxNodoSel = cmbNodos->currentIndex();
  Botones(false);
  oSinc_->Cancelar = false;
  oSinc_->BuscarCambios(QStringLiteral("CAMBIOS"), IdxNodoSel);
  oSinc_->Cancelar = false;
  Botones(true);
}

// Esc is not handed to QDialog, whose default would call reject(). Setting Cancelar only asks for
// the stop; the engine has to notice it.
void FrmSincronizar::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) {
    QDialog::keyPressEvent(event);
    return;
  }
  // Only "Cerrar" closes the window; Esc stops a run.
  if (oSinc_ && DetenerConEsc(oSinc_->Procesando)) oSinc_->Cancelar = true;
}

// QDialog also sends a window-system close here, so that is refused during a run as well. Before
// the engine exists the window closes freely.
void FrmSincronizar::reject() {
  if (oSinc_ && oSinc_->Procesando) return;
  QDialog::reject();
}
