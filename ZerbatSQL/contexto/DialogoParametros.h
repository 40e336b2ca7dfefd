#pragma once
// The parameter dialog as every area asks for it: a collection of parameters
// edited modally, with the caption, the message at its top and the window it
// is centred on. The views area installs its window here at start-up
// (InstalarDialogoParametros); nothing is asked while none is installed.
#include <QString>
#include <functional>

class QWidget;
class Sesion;
namespace zbt::basic {
class ZbtParametros;
}

// One showing of the dialog.
struct PeticionParametros {
  zbt::basic::ZbtParametros* Parametros = nullptr;  // edited in place
  QString Titulo;                                   // "" gives "Parametros"
  QString Mensaje;                                  // "" gives the dialog's own invitation
  QWidget* Dueno = nullptr;                         // the window it is centred on
  // The session whose values parameters named after its keywords take and
  // whose data environment the search lists read; none: the session the
  // program installed the dialog with.
  Sesion* SesionValores = nullptr;
};

// The most rows the dialog has room for.
inline constexpr int kMaxParametrosDialogo = 41;

using EditorParametros = std::function<bool(const PeticionParametros& peticion)>;

// Installs the dialog; an empty one leaves nothing installed.
void InstalarDialogoParametros(EditorParametros editor);
// True when the user accepted the values, which are then in the collection.
// A request without a collection, with an empty one or with more parameters
// than the dialog has rows is refused with a message, as is any request while
// no dialog is installed.
bool MostrarDialogoParametros(const PeticionParametros& peticion);
bool MostrarDialogoParametros(zbt::basic::ZbtParametros& parametros, const QString& titulo);
