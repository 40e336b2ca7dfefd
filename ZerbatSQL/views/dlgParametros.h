#pragma once
// The parameter dialog as its callers use it: set Parametros (and the
// captions), show it modally, read Ok; the values are then in the
// collection. It shows through the dialog the program installed
// (InstalarDialogoParametros); until the real window lands, the shell's
// stand-in asks each value through the dialog service.
#include <QString>

namespace zbt::basic {
class ZbtParametros;
}

class dlgParametros {
 public:
  zbt::basic::ZbtParametros* Parametros = nullptr;
  bool Ok = false;
  QString DlgTitulo;   // "" gives "Parametros"
  QString DlgMensaje;
  bool CargarCamposOk = false;

  // Shows the dialog modally; Ok tells whether the user accepted.
  void Show();
};
