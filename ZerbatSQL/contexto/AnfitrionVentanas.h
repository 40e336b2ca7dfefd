#pragma once
// What areas may ask of the main window. The main window implements it; an
// area reaches it through the window host it was given (or, in the start-up's
// wiring, Programa().Anfitrion) and never through the main window's class.
#include <QList>
#include <functional>

class QAction;
class QMdiSubWindow;
class QObject;
class QStatusBar;
class QString;
class QWidget;
class Sesion;
namespace zbt::serial {
class PuertoSerie;
}

class AnfitrionVentanas {
 public:
  virtual ~AnfitrionVentanas() = default;
  // Shows a window inside the main window and returns its frame.
  virtual QMdiSubWindow* MostrarHija(QWidget* ventana) = 0;
  // The same, with the window's entry in the bar of open windows for as long
  // as it lives.
  virtual QMdiSubWindow* MostrarVentana(QWidget* ventana) = 0;
  // A menu entry or a menu by its name (mnuSistema, mnuAcercaDe, ...).
  virtual QAction* Menu(const QString& nombre) const = 0;
  // The report control; its properties are set by name.
  virtual QObject* ZbtPrinterCOM1() const = 0;
  virtual QStatusBar* BarraEstado() const = 0;
  // The workstation's serial port (scanner and scale), closed until a window
  // opens it for "CODIGO" or "PESO".
  virtual zbt::serial::PuertoSerie* MSCOM() const = 0;
  virtual bool AbrirPuerto(const QString& Proposito) = 0;
  virtual void CerrarPuerto() = 0;
  // The main window itself and the windows shown inside it, oldest first.
  virtual QWidget* VentanaPrincipal() = 0;
  virtual QList<QWidget*> VentanasHijas() const = 0;
  // Brings a window shown inside the main window to the front: restored when
  // minimised, and made the active one.
  virtual void TraerAlFrente(QWidget* ventana) = 0;
  // The cost centre the session summary shows for a company code of the
  // main window's session.
  using LectorCentroCostos = std::function<int(Sesion& sesion, const QString& empresa)>;
  virtual void InstalarLeerCentroCostos(LectorCentroCostos leer) = 0;
};

// Windows the program keeps once. A window that works on a connection and a
// transaction of its own (the users window) must never stand twice beside
// itself, each copy editing the same rows in its own transaction: asking for
// it again brings the open one to the front.
//
// The open window of that class (the name the window factory made it by,
// in any letter case), or nullptr when none is open.
QWidget* VentanaAbierta(const AnfitrionVentanas& anfitrion, const QString& clase);
// The open window of that class brought to the front; when none is open, the
// window crear makes, shown with its entry in the bar of open windows.
// nullptr when crear makes none.
QWidget* MostrarUnaVez(AnfitrionVentanas& anfitrion, const QString& clase, const std::function<QWidget*()>& crear);
