#pragma once
// The program's main window: a frame whose client area holds every other
// window of the session as a child, with the menu bar, the top panel (the
// "Menu" button, the bar of open windows BarraM and the close and exit
// buttons) and the status bar. Its load prepares the whole program before
// anybody logs in and ends by showing the login window inside it.
#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/shell/ConfRs232.h"

class QCloseEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;

namespace zbt::serial {
class PuertoSerie;
}
namespace zbt::modulo {
class cModulo;
struct cOpcion;
}  // namespace zbt::modulo

class Principal : public QMainWindow, public AnfitrionVentanas {
  Q_OBJECT
 public:
  // Creating the window is its initialisation: menus, panels, status bar.
  explicit Principal(QWidget* parent = nullptr);
  ~Principal() override;

  // The load, in its fixed order (serial settings, filter operators, locale,
  // status bar and session log, version block, report folders, temporary
  // files, application object, connection profile and placement, shortcut
  // letters, login window). False when the program must end: a broken
  // configuration has been reported, or the user declined the first-run
  // dialog or the choice of profile.
  bool Cargar();

  QMdiArea* Escritorio() const { return Escritorio_; }
  zbt::modulo::cModulo* BarraM() const { return BarraM_; }
  QStatusBar* BarraEstado() const override { return statusBar(); }
  // Panel n (from 1) of the status bar, nullptr beyond the last.
  QLabel* Panel(int n) const;
  // A menu entry or a menu by its name (mnuSistema, mnuAcercaDe, ...).
  QAction* Menu(const QString& nombre) const override;
  // The report control; its properties are set by name.
  QObject* ZbtPrinterCOM1() const override { return ZbtPrinterCOM1_; }
  // The help file of the program, "" when the installation has none.
  QString ArchivoAyuda() const { return archivoAyuda_; }

  // The serial-port settings read by the load, for the port of the workstation.
  ConfRs232 ConfPuerto;
  // The workstation's serial port, configured by the load, closed until a
  // window that scans or weighs opens it.
  zbt::serial::PuertoSerie* MSCOM() const override { return MSCOM_; }
  // Opens the port for "CODIGO" or "PESO" (see PuertoSerial.h).
  bool AbrirPuerto(const QString& Proposito) override;
  void CerrarPuerto() override;
  // The profile named the last user (the login then starts in the password).
  bool HayUserAnt = false;
  // The cost centre the session summary shows for a company code; the
  // workstation loader sets it.
  LectorCentroCostos LeerCentroCostos;
  void InstalarLeerCentroCostos(LectorCentroCostos leer) override {
    LeerCentroCostos = std::move(leer);
  }
  QWidget* VentanaPrincipal() override { return this; }
  QList<QWidget*> VentanasHijas() const override;
  void TraerAlFrente(QWidget* ventana) override;

  // Shows a window inside the main window and returns its frame.
  QMdiSubWindow* MostrarHija(QWidget* ventana) override;
  // The same, with the window's entry in the bar of open windows for as long
  // as it lives.
  QMdiSubWindow* MostrarVentana(QWidget* ventana) override;
  // The identifier a window gives the bar of open windows.
  static QString IdVentana(const QWidget* ventana);
  // The main window plus the child windows still open.
  int VentanasCargadas() const;
  // The login window, once shown.
  QWidget* FrmMenu() const { return FrmMenu_; }

  // The top panel's buttons: 0 "Menu", 1 close the active child window,
  // 2 leave the program or the session.
  void CmdB_Click(int Index);
  // The session summary a double click on panel 2 shows.
  void MostrarResumenSesion();
  void mnuAcercaDe_Click();
  // The debug switch and the configuration mode (ComandosMenu.h).
  void mnuDepurar_Click();
  void mnuModoConfig_Click();
  void mnuSugerencias_Click();
  // Opens the help file with its program, or says there is none.
  void MostrarAyuda();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void crearMenus();
  void crearPanelSuperior();
  void crearBarraEstado();
  void escribirPanel(const QString& texto, int panel);
  void llenarMenuVentana();
  void barraM_Click(const zbt::modulo::cOpcion& opcion);
  void primeraActivacion();

  QMdiArea* Escritorio_ = nullptr;
  zbt::modulo::cModulo* BarraM_ = nullptr;
  QToolButton* CmdB_[3] = {};
  QObject* ZbtPrinterCOM1_ = nullptr;
  zbt::serial::PuertoSerie* MSCOM_ = nullptr;
  QList<QLabel*> paneles_;
  QPointer<QWidget> FrmMenu_;
  QString archivoAyuda_;
  bool primeraActivacion_ = false;
};
