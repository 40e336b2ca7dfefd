/*
 * Builds the main frame and carries the program from its load to its exit. The constructor creates
 * the widgets; Cargar must follow, since it registers the window as host, installs the status sink
 * and creates the login window. Child windows enter Escritorio_ through MostrarHija, directly or
 * by way of MostrarVentana, which also adds an entry to BarraM_. The bar, the window menu and the
 * top buttons then act on the frames in Escritorio_. Leaving ends in closeEvent, which asks for
 * confirmation, closes the children and then ends the session log. Programa() and SesionActual()
 * hold the state shared with the rest of the program.
 */
#include "Principal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "libs/ZbtAdoDB/ZbtADO.h"
#include "ZbtReportes/control/ZbtPrinterCOM.h"
#include "ZerbatSQL/shell/BloqueVersion.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/ConfRs232.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "ZerbatSQL/shell/ConfigRegional.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/shell/Logo.h"
#include "ZerbatSQL/shell/MenuPrincipal.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/shell/PerfilConexion.h"
#include "ZerbatSQL/shell/PosicionVentana.h"
#include "ZerbatSQL/shell/PuertoSerial.h"
#include "ZerbatSQL/shell/Preferencias.h"
#include "ZerbatSQL/shell/SesionLog.h"
#include "ZerbatSQL/shell/TeclasAtajo.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/serial/PuertoSerie.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/IconosEstandar.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowFactory.h"

using zbt::ui::twipsToPixels;

namespace {

constexpr int kPaneles = 9;
const char* const kTituloPrograma = "ZerbatSQL";

QString titulo() { return QString::fromLatin1(kTituloPrograma); }

}  // namespace

Principal::Principal(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Principal"));
  setWindowTitle(titulo());
  setWindowIcon(QIcon(LogoPrograma(64)));
  // A twip is 1/1440 inch, so this asks for about 9.2 by 6.2 inches.
  resize(twipsToPixels(13260), twipsToPixels(8895));
  crearMenus();

  auto* centro = new QWidget(this);
  auto* columna = new QVBoxLayout(centro);
  columna->setContentsMargins(0, 0, 0, 0);
  columna->setSpacing(0);
  crearPanelSuperior();
  // crearPanelSuperior leaves its panel under the window with the name Picture1. This lookup
  // depends on that name, and adding the panel to the layout moves it under centro.
  columna->addWidget(findChild<QWidget*>(QStringLiteral("Picture1")));
  // The hidden panel that holds the report control.
  auto* picture2 = new QWidget(centro);
  // In no layout, so it takes no room; centro owns it and, through it, the report control.
  picture2->setObjectName(QStringLiteral("Picture2"));
  picture2->setVisible(false);
  ZbtPrinterCOM1_ = new zbt::report::ZbtPrinterCOM(picture2);
  // The second data environment, for the server's accounts; the login connects it.
  if (!Programa().ADOUsuarios) Programa().ADOUsuarios = std::make_shared<zbt::ado::ZbtADO>();
  ZbtPrinterCOM1_->setObjectName(QStringLiteral("ZbtPrinterCOM1"));
  MSCOM_ = new zbt::serial::PuertoSerie(titulo(), this);
  MSCOM_->setObjectName(QStringLiteral("MSCOM"));
  Escritorio_ = new QMdiArea(centro);
  Escritorio_->setObjectName(QStringLiteral("Escritorio"));
  Escritorio_->setBackground(QColor(0x5a, 0x6e, 0x8c));
  columna->addWidget(Escritorio_, 1);
  setCentralWidget(centro);
  crearBarraEstado();

  auto* ayuda = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(ayuda, &QShortcut::activated, this, &Principal::MostrarAyuda);
  // Default reader: it ignores the company code and gives the session's active cost centre until
  // InstalarLeerCentroCostos replaces it.
  LeerCentroCostos = [](Sesion& sesion, const QString&) { return static_cast<int>(sesion.CentroCostosActivo); };
}

Principal::~Principal() {
  // Only the window registered by Cargar undoes the registration. The sink's lambda holds this
  // window's address, so a status text arriving after destruction would otherwise use a dangling
  // pointer.
  if (Programa().Anfitrion == this) {
    zbt::ui::setStatusSink(nullptr);
    Programa().Anfitrion = nullptr;
  }
}

// Runs before the top panel and Escritorio_ exist, so the handlers connected here can use them
// only once an entry is triggered.
void Principal::crearMenus() {
  // The entries have to exist first: Menu and findChild look them up by object name and give null
  // for a missing one.
  CrearMenuPrincipal(menuBar());
  connect(Menu(QStringLiteral("mnuAcercaDe")), &QAction::triggered, this, &Principal::mnuAcercaDe_Click);
  connect(Menu(QStringLiteral("mnuSugerencias")), &QAction::triggered, this, &Principal::mnuSugerencias_Click);
  // "Salir" is the exit command of the top panel's last button: leave the
  // program, close the session or go back.
  connect(Menu(QStringLiteral("mnuSalir")), &QAction::triggered, this, [this] { CmdB_Click(2); });
  auto* ventana = findChild<QMenu*>(QStringLiteral("mnuVentana"));
  connect(ventana, &QMenu::aboutToShow, this, &Principal::llenarMenuVentana);
  ConectarComandosMenu(*this);
}

void Principal::crearPanelSuperior() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Picture1"));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFixedHeight(twipsToPixels(570));
  auto* fila = new QHBoxLayout(panel);
  fila->setContentsMargins(twipsToPixels(20), twipsToPixels(20), twipsToPixels(220), twipsToPixels(20));
  fila->setSpacing(twipsToPixels(30));
  const QStyle::StandardPixmap iconos[3] = {QStyle::SP_DirHomeIcon, QStyle::SP_TitleBarCloseButton,
                                            QStyle::SP_DialogCloseButton};
  const QString tips[3] = {QStringLiteral("Menu Principal"), QStringLiteral("Cerrar la ventana activa"),
                           QStringLiteral("Salir del Sistema")};
  for (int i = 0; i < 3; ++i) {
    CmdB_[i] = new QToolButton(panel);
    CmdB_[i]->setObjectName(QStringLiteral("CmdB(%1)").arg(i));
    CmdB_[i]->setIcon(zbt::ui::iconoEstandar(this, iconos[i]));
    CmdB_[i]->setToolTip(tips[i]);
    CmdB_[i]->setAutoRaise(true);
    CmdB_[i]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    CmdB_[i]->setFixedWidth(twipsToPixels(i == 0 ? 2540 : 615));
    // i is captured by value, so each button keeps its own index for CmdB_Click.
    connect(CmdB_[i], &QToolButton::clicked, this, [this, i] { CmdB_Click(i); });
  }
  CmdB_[0]->setText(QStringLiteral("Menu"));
  CmdB_[0]->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto* linea = new QFrame(panel);
  linea->setObjectName(QStringLiteral("LineDiv1"));
  linea->setFrameShape(QFrame::VLine);
  linea->setFrameShadow(QFrame::Sunken);
  BarraM_ = new zbt::modulo::cModulo(panel);
  BarraM_->setObjectName(QStringLiteral("BarraM"));
  connect(BarraM_, &zbt::modulo::cModulo::Click, this,
          [this](int, const zbt::modulo::cOpcion& opcion) { barraM_Click(opcion); });
  fila->addWidget(CmdB_[0]);
  fila->addWidget(linea);
  fila->addWidget(BarraM_, 1);
  fila->addWidget(CmdB_[1]);
  fila->addWidget(CmdB_[2]);
}

void Principal::crearBarraEstado() {
  QStatusBar* barra = statusBar();
  barra->setObjectName(QStringLiteral("BarraEstado"));
  barra->setSizeGripEnabled(true);
  // Numbering starts at 1 to match Panel. Panel 1 stretches over the free width, panel 2 is
  // visible from the start, and panels 3 to 9 begin hidden.
  for (int i = 1; i <= kPaneles; ++i) {
    auto* panel = new QLabel(barra);
    panel->setObjectName(QStringLiteral("BarraEstado%1").arg(i));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    if (i == 1) {
      barra->addWidget(panel, 1);
    } else {
      panel->setMinimumWidth(twipsToPixels(i == 2 ? 1500 : 1200));
      panel->setVisible(i == 2);  // the others appear when something is written into them
      barra->addPermanentWidget(panel);
    }
    // QLabel has no double-click signal, so the event is caught in eventFilter.
    panel->installEventFilter(this);
    paneles_.append(panel);
  }
}

// Panel(1) is paneles_[0] and Panel(9) is paneles_[8]; Panel(0) and Panel(10) give nullptr, which
// callers must expect.
QLabel* Principal::Panel(int n) const { return n >= 1 && n <= paneles_.size() ? paneles_.at(n - 1) : nullptr; }

QAction* Principal::Menu(const QString& nombre) const { return findChild<QAction*>(nombre); }

void Principal::escribirPanel(const QString& texto, int panel) {
  QLabel* p = Panel(panel);
  if (!p) return;
  p->setText(texto);
  // Panels 3 and up show only while they hold text: writing "" to panel 5 hides it, while panels 1
  // and 2 stay in place even when empty.
  if (panel > 2) p->setVisible(!texto.isEmpty());
}

bool Principal::Cargar() {
  auto& g = SesionActual();
  ConfPuerto = CargarConfRs232();
  // This does not open the port, and a refused setting does not end the load.
  AplicarConfRs232(*MSCOM_, ConfPuerto);
  CargarOperadoresFiltro();
  Programa().EnDepuracion = false;
  FijarRutaApp(RutaApp());
  g.MultiSucursal = false;
  Programa().CantidadSucursales = -1;

  // Only the first character of each separator is kept; an empty setting stays empty.
  Programa().SeparadorDecimal = LeerConfigRegional(kLocaleSeparadorDecimal).left(1);
  Programa().SeparadorFecha = LeerConfigRegional(kLocaleSeparadorFecha).left(1);
  // Upper case gives one spelling for the pattern: "dd/MM/yyyy" becomes "DD/MM/YYYY".
  Programa().FormatoFechaCorta = LeerConfigRegional(kLocaleFormatoFechaCorta).toUpper();

  Programa().Anfitrion = this;
  // The lambda captures this window, which is why the destructor has to remove the sink.
  zbt::ui::setStatusSink([this](const QString& texto, int panel) { escribirPanel(texto, panel); });
  MensajeEstado(QStringLiteral("iniciando carga..."));
  IniciarLogSesion();

  Menu(QStringLiteral("MnuTest"))->setVisible(false);

  // A false return here or further down leaves the host and the sink registered; the destructor
  // clears them.
  if (!LeerBloqueVersion()) return false;

  FijarRutaApp(RutaApp());
  // FolderRpt gets a closing slash, RutaProg gets none added: with the program in C:/App the first
  // is "C:/App/Reportes/".
  ZbtPrinterCOM1_->setProperty("FolderRpt", QDir(RutaApp()).filePath(QStringLiteral("Reportes")) + QLatin1Char('/'));
  ZbtPrinterCOM1_->setProperty("RutaProg", RutaApp());

  const QDir carpeta(RutaApp());
  // Clears temporary files lying directly in the program folder, not in its subfolders; one that
  // cannot be removed is passed over.
  for (const QString& tmp : carpeta.entryList({QStringLiteral("*.tmp")}, QDir::Files)) QFile::remove(carpeta.filePath(tmp));

  // The application object loads every definition-driven window and asks
  // this window where definitions are and how to prepare them.
  Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
  Programa().Aplicacion->AppPath = RutaApp();
  Programa().Aplicacion->VersionPrg = Programa().VersionPrograma;
  ConectarAplicacion(*Programa().Aplicacion);

  BarraM_->setTipo(QStringLiteral("BARRAH"));
  BarraM_->ActivarTAB(2);
  Programa().ToleranciaDescuadre = 1.0;

  const QString chm = carpeta.filePath(QStringLiteral("ZerbatSQL.chm"));
  // An empty path makes MostrarAyuda go straight to its message without trying to open anything.
  archivoAyuda_ = QFileInfo(chm).isFile() ? chm : QString();

  QString seccion;
  // The profile comes first because it fills seccion, which LeerDatosConexion needs to find the
  // connection data.
  if (!LeerPerfilConexion(seccion, HayUserAnt)) return false;
  RestaurarPosicion(*this);
  if (!LeerDatosConexion(seccion)) return false;

  MensajeEstado(QStringLiteral("//Preparado para conectarse a: ") + Programa().ServidorBD + QStringLiteral("  //  Base de Datos: ") +
                (Programa().NombreBaseDatos + Programa().AnioSesion).trimmed());
  FijarRutaApp(RutaApp());
  CargarTeclasAtajo();

  // Arms the one-time work of showEvent. A show event before this point does nothing, as the flag
  // starts false.
  primeraActivacion_ = true;
  Programa().SalidaConfirmada = false;

  // Without a login window the load still succeeds; FrmMenu_ then stays null and the exit button
  // closes the main window directly.
  if (QWidget* menu = zbt::ui::createWindow(QStringLiteral("FrmMenu"), this)) {
    FrmMenu_ = menu;
    MostrarHija(menu)->showMaximized();
  }
  return true;
}

// The :: reaches the free function; the plain name would find this one-argument member instead.
bool Principal::AbrirPuerto(const QString& Proposito) { return ::AbrirPuerto(*MSCOM_, Proposito); }

void Principal::CerrarPuerto() { ::CerrarPuerto(*MSCOM_); }

QMdiSubWindow* Principal::MostrarHija(QWidget* ventana) {
  // Closing destroys the window as well as its frame, so callers must not keep a plain pointer to
  // it after it closes.
  ventana->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* marco = Escritorio_->addSubWindow(ventana);
  marco->setAttribute(Qt::WA_DeleteOnClose);
  marco->setWindowIcon(ventana->windowIcon().isNull() ? windowIcon() : ventana->windowIcon());
  // A window that closes itself takes its frame with it: an empty frame
  // would stay on the desktop, covering the launcher.
  connect(ventana, &QObject::destroyed, marco, &QWidget::close);
  ventana->show();
  return marco;
}

QMdiSubWindow* Principal::MostrarVentana(QWidget* ventana) {
  // The identifier is taken now and copied into the lambda below, so that removing the entry needs
  // nothing from a window already being destroyed.
  const QString id = IdVentana(ventana);
  // A window may name its entry otherwise than its caption ("TituloBarra").
  const QString entrada = ventana->property("TituloBarra").toString();
  BarraM_->Add(entrada.isEmpty() ? ventana->windowTitle() : entrada, QString(), id);
  BarraM_->Mostrar();
  // When the whole main window is torn down the bar may go before the child windows; the QPointer
  // then reads null and the removal is skipped.
  QPointer<zbt::modulo::cModulo> barra = BarraM_;
  connect(ventana, &QObject::destroyed, this, [barra, id] {
    if (barra) barra->Delete(id);
  });
  return MostrarHija(ventana);
}

QString Principal::IdVentana(const QWidget* ventana) {
  // The address written in decimal, 0x1000 giving "4096". It is unique only while the window
  // lives, which suffices because MostrarVentana deletes the entry on destruction, before the
  // address can serve a new window.
  return QString::number(reinterpret_cast<quintptr>(ventana));
}

QList<QWidget*> Principal::VentanasHijas() const {
  QList<QWidget*> hijas;
  // Frames that have lost their inner widget are left out, so the list holds no null.
  for (QMdiSubWindow* sub : Escritorio_->subWindowList(QMdiArea::CreationOrder))
    if (sub->widget()) hijas << sub->widget();
  return hijas;
}

// Counts frames: with the login and two more windows open the result is 4.
int Principal::VentanasCargadas() const { return 1 + static_cast<int>(Escritorio_->subWindowList().size()); }

void Principal::TraerAlFrente(QWidget* ventana) {
  // The frame must be the direct parent of the window. Null, or a window outside this desktop, is
  // ignored.
  auto* marco = ventana ? qobject_cast<QMdiSubWindow*>(ventana->parentWidget()) : nullptr;
  if (!marco || marco->mdiArea() != Escritorio_) return;
  // A minimized frame is restored first, so that its contents are seen once it is active.
  if (marco->isMinimized()) marco->showNormal();
  Escritorio_->setActiveSubWindow(marco);
  marco->raise();
}

void Principal::barraM_Click(const zbt::modulo::cOpcion& opcion) {
  // An entry may carry the identifier of the inner window or of its frame, so both are compared. A
  // frame without a widget passes null on, which TraerAlFrente ignores.
  for (QMdiSubWindow* marco : Escritorio_->subWindowList())
    if (IdVentana(marco->widget()) == opcion.ID || IdVentana(marco) == opcion.ID) TraerAlFrente(marco->widget());
}

void Principal::CmdB_Click(int Index) {
  switch (Index) {
    case 0:
      // FrmMenu_ is a QPointer, so it reads null once the login window has been destroyed.
      if (FrmMenu_) {
        if (auto* marco = qobject_cast<QMdiSubWindow*>(FrmMenu_->parentWidget())) Escritorio_->setActiveSubWindow(marco);
        FrmMenu_->raise();
      }
      break;
    case 1:
      // A child titled "Menu Principal", in any letter case, is left open by this button.
      if (QMdiSubWindow* activa = Escritorio_->activeSubWindow())
        if (activa->windowTitle().toUpper() != QLatin1String("MENU PRINCIPAL")) activa->close();
      break;
    // The call goes by name, so this class needs no knowledge of the login's type; invokeMethod
    // gives false when no such method can be called, and close() then leads to closeEvent.
    case 2:
      // The login window owns the choice between leaving and closing the
      // session; without one, leaving is the only way.
      if (!FrmMenu_ || !QMetaObject::invokeMethod(FrmMenu_, "cmdSalir_Click")) close();
      break;
    default:
      break;
  }
}

void Principal::llenarMenuVentana() {
  auto* menu = findChild<QMenu*>(QStringLiteral("mnuVentana"));
  // Clearing deletes the earlier actions together with their captured frame pointers. Rebuilding
  // at each opening keeps closed frames out of the menu.
  menu->clear();
  QMdiSubWindow* activa = Escritorio_->activeSubWindow();
  int n = 0;
  for (QMdiSubWindow* marco : Escritorio_->subWindowList()) {
    // The ampersand makes the number a shortcut key: a second window titled "Ventas" is listed as
    // "&2 Ventas" and answers to 2.
    QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(marco->windowTitle()));
    a->setCheckable(true);
    a->setChecked(marco == activa);
    connect(a, &QAction::triggered, this, [this, marco] { Escritorio_->setActiveSubWindow(marco); });
  }
}

void Principal::MostrarResumenSesion() {
  auto& g = SesionActual();
  // The cost centre is asked for company "01" and shown as 0 when no reader is installed.
  const QString texto = QStringLiteral("Puesto Activo: %1\nCentro de Costos: %2\nBase de Datos: %3")
                            .arg(g.PuestoActivo)
                            .arg(LeerCentroCostos ? LeerCentroCostos(g, QStringLiteral("01")) : 0)
                            .arg(Programa().NombreBaseDatos + Programa().AnioSesion);
  zbt::ui::message(texto, zbt::ui::Buttons::Ok, zbt::ui::Icon::None, titulo());
}

bool Principal::eventFilter(QObject* watched, QEvent* event) {
  // The event still goes on to the base class, so the label handles it as usual.
  if (event->type() == QEvent::MouseButtonDblClick && watched == Panel(2)) MostrarResumenSesion();
  return QMainWindow::eventFilter(watched, event);
}

void Principal::mnuAcercaDe_Click() {
  if (QWidget* w = zbt::ui::createWindow(QStringLiteral("frmSplash"), this)) {
    // exec returns only when the dialog has closed, and the window is deleted here; it must
    // therefore not delete itself on closing.
    if (auto* d = qobject_cast<QDialog*>(w)) d->exec();
    delete w;
  }
}

void Principal::mnuDepurar_Click() { AlternarDepuracion(*this); }

void Principal::mnuModoConfig_Click() { AlternarModoConfiguracion(*this); }

void Principal::mnuSugerencias_Click() {
  // Stored before the window is created, so the choice holds even if no window comes up.
  GuardarMostrarSugerencias(true);
  if (QWidget* w = zbt::ui::createWindow(QStringLiteral("frmTip"), this)) {
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
  }
}

void Principal::MostrarAyuda() {
  if (archivoAyuda_.isEmpty() || !zbt::ui::dialogs().openWithProgram(archivoAyuda_))
    zbt::ui::message(QStringLiteral("No se encontró el archivo de ayuda ZerbatSQL.chm en la carpeta del programa"),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, titulo());
}

void Principal::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (primeraActivacion_) primeraActivacion();
}

void Principal::primeraActivacion() {
  // Cleared first so that later show events do not hide these two menus again after other code has
  // made them visible.
  primeraActivacion_ = false;
  Menu(QStringLiteral("mnuSistema"))->setVisible(false);
  Menu(QStringLiteral("mnuPOS"))->setVisible(false);
}

void Principal::closeEvent(QCloseEvent* event) {
  auto& g = SesionActual();
  // A window's own exit question may already have had the user confirm it.
  if (!Programa().SalidaConfirmada) {
    const auto respuesta = zbt::ui::message(QStringLiteral("¿Está seguro que desea Salir del Sistema?"), zbt::ui::Buttons::YesNo,
                                            zbt::ui::Icon::None, QStringLiteral("Salir del Sitema"));
    if (respuesta != zbt::ui::Answer::Yes) {
      event->ignore();
      return;
    }
  }
  // Set before the children close, so code that runs while they close can see that the exit is
  // already confirmed.
  Programa().SalidaConfirmada = true;
  // The child windows close only now, after the answer, the login window
  // last; one that guards unsaved data may still refuse, and then the program
  // stays as it is.
  QMdiSubWindow* menu = FrmMenu_ ? qobject_cast<QMdiSubWindow*>(FrmMenu_->parentWidget()) : nullptr;
  // subWindowList returns a copy, so frames may leave the desktop during the loop.
  for (QMdiSubWindow* marco : Escritorio_->subWindowList())
    if (marco != menu) marco->close();
  // The login closes only when it is the last one left. With the login and two windows, if one
  // refuses, two frames remain and the login stays open.
  if (menu && Escritorio_->subWindowList().size() == 1) menu->close();
  if (!Escritorio_->subWindowList().isEmpty()) {
    // The refused exit withdraws the confirmation, so the next attempt asks again.
    Programa().SalidaConfirmada = false;
    event->ignore();
    return;
  }
  // No child can refuse any more, so the session's record set, the log and the saved placement are
  // dealt with only now.
  g.RsEmpresa.reset();
  FinalizarLogSesion();
  GuardarPosicion(*this);
  event->accept();
}
