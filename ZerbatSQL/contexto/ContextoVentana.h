#pragma once
// What a window of the program is given when it is created: the session it
// belongs to, the data environment it works on, the window host, and for a
// definition-driven window the application object and the definition it
// shows. The
// program creates its windows by class name through CrearVentana(), which
// hands the context to every window that takes one (VentanaDeSesion), so no
// window reaches for the session or the main window by itself.
#include <QString>
#include <memory>

class QWidget;
class Sesion;
class AnfitrionVentanas;
namespace zbt::ado {
class ZbtADO;
}
namespace zbt::app {
class cAplicacion;
class cFormulario;
}

struct ContextoVentana {
  std::shared_ptr<Sesion> sesion;
  // The session's fmED, unless the window was given a data environment of its own.
  zbt::ado::ZbtADO* ED = nullptr;
  AnfitrionVentanas* anfitrion = nullptr;
  // The application object that reads the form definitions and keeps the
  // launcher's rows: a window that opens another definition asks it.
  std::shared_ptr<zbt::app::cAplicacion> aplicacion;
  // The definition the window shows, as the launcher (or the window that
  // opened it) loaded it.
  std::shared_ptr<zbt::app::cFormulario> definicion;
};

class VentanaDeSesion {
 public:
  virtual ~VentanaDeSesion() = default;
  // Called once, right after the window is created and before it is shown.
  virtual void RecibirContexto(const ContextoVentana& contexto) = 0;
};

// The session in force, its data environment, the program's window host,
// its application object and the definition it loaded last.
ContextoVentana ContextoDeSesion();
// The window of that class from the window factory (nullptr when none is
// registered), given the context when it takes one.
QWidget* CrearVentana(const QString& clase, const ContextoVentana& contexto, QWidget* parent = nullptr);
