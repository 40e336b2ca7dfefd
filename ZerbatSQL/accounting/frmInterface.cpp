/*
 * Builds a posting window whose bottom panel starts document posting, day approval, an export and
 * report printing, and whose grid shows the documents being posted. The command handlers share a
 * pattern: return at once when ocupado_ is set or the session is missing, raise ocupado_ through a
 * scoped rollback, then hand the session to a function that does the work. The pre-approval
 * button's caption is also state: Picture1_Click switches it and cmdAP_Click reads it back to
 * choose the action. RecibirContexto has to deliver a session before these commands do anything.
 */
#include "ZerbatSQL/accounting/frmInterface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <cstdlib>

#include "ZerbatSQL/accounting/ContabilizacionDia.h"
#include "ZerbatSQL/accounting/ExportacionPuntos.h"
#include "ZerbatSQL/accounting/PantallaDocumentos.h"
#include "ZerbatSQL/accounting/PreAprobacionDia.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/BotonSalir.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/ImpresionPorRegistro.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;

namespace {

const QString kTitulo = QStringLiteral("Interface Contable");
// These two captions are compared as well as shown. The first text of kAP has to stay equal to
// kPreAprobar, or the first click on the panel would set kPreAprobar instead of kRevertir.
const QString kPreAprobar = QStringLiteral("PreAprobar Dia");
const QString kRevertir = QStringLiteral("Revertir PreAprobado");

// The buttons of the bottom panel: caption, left and width in twips (all
// 120 from the top, 735 high).
struct Boton {
  const char* texto;
  int izquierda;
  int ancho;
};
// The position in each array is the Index its click handler receives: in kContab 0 posts entries
// and 1 exits; in kAP 0 pre-approves or reverts and 1 approves.
const Boton kContab[] = {{"Contabilizar Documentos de ENTRADA", 120, 2175}, {"Contabilizar Documentos de SALIDA", 2400, 2175}};
const Boton kAP[] = {{"PreAprobar Dia", 4680, 1815}, {"Aprobar Dia", 6600, 1575}};
const Boton kExportar = {"Exportar", 8520, 1935};
const Boton kInformes = {"Imprimir...", 10560, 1815};

// A caption wider than its button goes on two lines, broken at the blank
// nearest its middle, in a smaller letter when it still does not fit, as the
// designed buttons show it; the caption itself stays in the property
// "Caption".
void PonerCaption(QPushButton* b, const QString& texto) {
  // The unbroken text is kept apart because text() may hold a line break after the wrap below, and
  // a comparison with kPreAprobar or kRevertir would then fail.
  b->setProperty("Caption", texto);
  // Measured from the button's present width less 180 twips for the borders, so the geometry must
  // be set before this function is called.
  const int ancho = b->width() - twipsToPixels(180);
  const auto cabe = [&](const QFont& f, const QStringList& lineas) {
    for (const QString& l : lineas)
      if (QFontMetrics(f).horizontalAdvance(l) > ancho) return false;
    return true;
  };
  QFont letra = QApplication::font(b);
  QStringList lineas{texto};
  // Stays -1 when the caption fits on one line or has no blank. "Contabilizar Documentos de
  // ENTRADA" has 34 characters, middle 17, and blanks at 12, 23 and 26; 12 is nearest, so the
  // lines become "Contabilizar" and "Documentos de ENTRADA". On a tie the earlier blank wins.
  int corte = -1;
  if (!cabe(letra, lineas))
    for (int i = 0; i < texto.size(); ++i)
      if (texto[i] == u' ' && (corte < 0 || std::abs(i - texto.size() / 2) < std::abs(corte - texto.size() / 2))) corte = i;
  // The blank at the break is dropped. The loop that follows takes half a point off at a time and
  // gives up at 6 points, so it ends even for a caption that cannot fit.
  if (corte >= 0) lineas = QStringList{texto.left(corte), texto.mid(corte + 1)};
  while (!cabe(letra, lineas) && letra.pointSizeF() > 6) letra.setPointSizeF(letra.pointSizeF() - 0.5);
  b->setFont(letra);
  b->setText(lineas.join(u'\n'));
}
QString Caption(const QPushButton* b) { return b->property("Caption").toString(); }

}  // namespace

frmInterface::frmInterface(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmInterface"));
  setWindowTitle(kTitulo);
  resize(twipsRect(0, 0, 13245, 9345).size());
  Construir();
}

// The application-wide filter is installed only during a per-record print. Removing it here covers
// a window destroyed in the middle of one; at other times the call has no effect.
frmInterface::~frmInterface() { qApp->removeEventFilter(this); }

void frmInterface::Construir() {
  Picture1_ = new QFrame(this);
  Picture1_->setObjectName(QStringLiteral("Picture1"));
  Picture1_->setFrameShape(QFrame::StyledPanel);
  // A QFrame has no clicked signal, so a click on the panel reaches Picture1_Click through
  // eventFilter.
  Picture1_->installEventFilter(this);
  const auto boton = [this](const Boton& b, const QString& nombre) {
    auto* w = new QPushButton(Picture1_);
    w->setObjectName(nombre);
    // Must come before PonerCaption, which measures the button's width.
    w->setGeometry(twipsRect(b.izquierda, 120, b.ancho, 735));
    PonerCaption(w, QString::fromUtf8(b.texto));
    // Enter on a button presses that button, as on the other screens.
    w->setAutoDefault(true);
    return w;
  };
  for (int i = 0; i < 2; ++i) {
    cmdContab_[i] = boton(kContab[i], QStringLiteral("cmdContab_%1").arg(i));
    // The index is captured by value, so each button keeps its own number after the loop has moved
    // on.
    connect(cmdContab_[i], &QPushButton::clicked, this, [this, i] { cmdContab_Click(i); });
    cmdAP_[i] = boton(kAP[i], QStringLiteral("cmdAP_%1").arg(i));
    connect(cmdAP_[i], &QPushButton::clicked, this, [this, i] { cmdAP_Click(i); });
  }
  cmdExportar_ = boton(kExportar, QStringLiteral("cmdExportar"));
  connect(cmdExportar_, &QPushButton::clicked, this, &frmInterface::cmdExportar_Click);
  cmdInformes_ = boton(kInformes, QStringLiteral("cmdInformes"));
  connect(cmdInformes_, &QPushButton::clicked, this, &frmInterface::cmdInformes_Click);
  cmdSalir_ = CrearBotonSalir(Picture1_);
  RecibirTeclas(this);
  connect(cmdSalir_, &QPushButton::clicked, this, &frmInterface::cmdSalir_Click);

  // The documents are only shown: no row of the grid is added, edited or deleted.
  PantallaDocumentos pantalla;
  // The helper lasts only for this call, so its two pointers are copied to members; resizeEvent
  // builds another one from them.
  pantalla.Construir(this);
  FraDoc_ = pantalla.FraDoc;
  RejillaDoc_ = pantalla.RejillaDoc;
}

void frmInterface::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  RejillaDoc_->RecibirContexto(contexto_);
}

// impresion_ exists only while ImprimirRegistroARegistro runs, so both queries answer false at any
// other time.
bool frmInterface::Imprimiendo() const { return impresion_ && impresion_->Imprimiendo(); }
bool frmInterface::CancelarImpresion() const { return impresion_ && impresion_->CancelacionPedida(); }

// False without a session too, so a handler that has passed this test can dereference
// contexto_.sesion.
bool frmInterface::NivelCinco() const { return contexto_.sesion && contexto_.sesion->NivelUsuario >= 5; }

void frmInterface::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  PantallaDocumentos{FraDoc_, RejillaDoc_}.Ajustar(this, Picture1_, cmdSalir_);
}

void frmInterface::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  MaximizarMarco(this, maximizada_);
}

// The exit button is the default and the cancel button.
void frmInterface::keyPressEvent(QKeyEvent* e) {
  if (!TeclaSalir(e, cmdSalir_, salirCancela_)) QWidget::keyPressEvent(e);
}

void frmInterface::closeEvent(QCloseEvent* e) {
  if (ocupado_) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

bool frmInterface::eventFilter(QObject* objeto, QEvent* e) {
  if (objeto == Picture1_ && e->type() == QEvent::MouseButtonRelease) {
    Picture1_Click();
    return true;
  }
  // The window sees Esc before its controls while a report is printed record by record.
  if (e->type() == QEvent::KeyPress && Imprimiendo() && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    // During the print this filter receives the events of the whole application. Only Esc aimed at
    // this window or its children cancels; a key pressed in a separate dialog goes on to that
    // dialog. Returning true keeps the key from the exit button.
    auto* w = qobject_cast<QWidget*>(objeto);
    if (w && (w == this || isAncestorOf(w))) {
      impresion_->Cancelar();
      return true;
    }
  }
  return QWidget::eventFilter(objeto, e);
}

void frmInterface::cmdSalir_Click() {
  if (ocupado_) return;
  CerrarConMarco(this);
}

void frmInterface::Picture1_Click() {
  if (ocupado_ || !NivelCinco()) return;
  // Alternates between the two actions: the first click offers the reversal, the second returns to
  // pre-approval.
  PonerCaption(cmdAP_[0], Caption(cmdAP_[0]) != kPreAprobar ? kPreAprobar : kRevertir);
}

void frmInterface::cmdContab_Click(int Index) {
  if (ocupado_ || !contexto_.sesion || Index < 0 || Index > 1) return;
  // Lowers the flag again on every way out, early returns included.
  const QScopedValueRollback ocupado(ocupado_, true);
  // Emptied before the permission is asked, so a refused or failed run does not leave the previous
  // run's documents here.
  RsDocumentos = zbt::recordset::Recordset::create();
  if (!AutorizarProcedimiento(*contexto_.sesion, QStringLiteral("01_051"), 5, {}, {}, windowTitle(),
                              QStringLiteral("BD")))
    return;
  const GrupoDocumentos grupo = Index == 0 ? GrupoDocumentos::Entradas : GrupoDocumentos::Salidas;
  auto documentos = DocumentosDelDia(*contexto_.sesion, grupo);
  // Leaves before the grid is touched, so it goes on showing what it had.
  if (!documentos) return;
  RsDocumentos = documentos;
  zbt::ado::ZbtADO& ed = contexto_.sesion->ED();
  RejillaDoc_->setEntornoDatos(ed);
  RejillaDoc_->setCN(ed.CN());
  RejillaDoc_->Formulario.clear();
  RejillaDoc_->setVisible(true);
  // The grid is loaded before posting starts, and both receive the same recordset, so the user
  // sees the list that is being posted.
  RejillaDoc_->Cargar(RsDocumentos);
  RejillaDoc_->ModoBt(false);
  ContabilizarDocumentosDelDia(contexto_.sesion, grupo, RsDocumentos);
}

void frmInterface::cmdAP_Click(int Index) {
  if (ocupado_ || !NivelCinco() || Index < 0 || Index > 1) return;
  const QScopedValueRollback ocupado(ocupado_, true);
  const QString vacio;
  // This branch only checks the permission and shows a message; no data of the day is changed.
  if (Index == 1) {
    const bool permitido =
        AutorizarProcedimiento(*contexto_.sesion, QStringLiteral("12_106"), 5, {}, {}, vacio, QStringLiteral("BD"));
    zbt::ui::message(permitido ? QStringLiteral("Opcion en desarrollo") : QStringLiteral("Acceso no Autorizado"));
    return;
  }
  // The caption decides the action, and the action in turn brings its own permission code through
  // TextosDe.
  const AccionDia accion = Caption(cmdAP_[0]) == kRevertir ? AccionDia::Revertir : AccionDia::PreAprobar;
  if (!AutorizarProcedimiento(*contexto_.sesion, TextosDe(accion).Permiso, 5, {}, {}, vacio,
                              QStringLiteral("BD"))) {
    zbt::ui::message(QStringLiteral("Acceso no Autorizado"));
    return;
  }
  EjecutarAccionDia(*contexto_.sesion, accion);
}

void frmInterface::cmdExportar_Click() {
  if (ocupado_ || !contexto_.sesion) return;
  const QScopedValueRollback ocupado(ocupado_, true);
  ExportarPuntos(*contexto_.sesion);
}

void frmInterface::cmdInformes_Click() {
  if (ocupado_ || !contexto_.sesion || !contexto_.anfitrion) return;
  const QScopedValueRollback ocupado(ocupado_, true);
  // Pending events are handled with ocupado_ already raised, so a click waiting in the queue
  // cannot start a second command.
  QCoreApplication::processEvents();
  OpcionesImpresion opciones;
  opciones.Destino = 1;
  if (!DialogoImpresion(contexto_, opciones.Destino, QStringLiteral("03ResumenFiscal"), opciones.NombreRpt,
                        opciones.TipoInforme, opciones.FolderRpt, QString(), opciones.ExportarXLS, opciones.EnumerarItems))
    return;
  QCoreApplication::processEvents();
  // Esc no longer closes the window until the print ends.
  salirCancela_ = false;
  // Type 9 prints one report per record; any other type makes a single GenRpt call with the chosen
  // definition.
  if (opciones.TipoInforme == 9) {
    ImprimirRegistroARegistro(opciones);
  } else {
    PasoImpresion(QStringLiteral("Error Inesperado DR"), [&] {
      ZbtImpresora generador(*contexto_.sesion, *contexto_.anfitrion);
      generador.GenRpt(opciones.NombreRpt, nullptr, false, 0, nullptr, nullptr, opciones.Destino, QString(),
                       opciones.FolderRpt, opciones.ExportarXLS, false);
    });
  }
  salirCancela_ = true;
}

void frmInterface::ImprimirRegistroARegistro(const OpcionesImpresion& opciones) {
  // Held in a member rather than a local so that eventFilter and CancelarImpresion can reach the
  // print while Imprimir is still running. It is released afterwards, which turns Imprimiendo
  // false again.
  impresion_ = std::make_unique<ImpresionPorRegistro>(*contexto_.sesion, *contexto_.anfitrion);
  qApp->installEventFilter(this);
  impresion_->Imprimir(opciones, QStringLiteral("02_TirillaAuditoria"));
  qApp->removeEventFilter(this);
  impresion_.reset();
}
