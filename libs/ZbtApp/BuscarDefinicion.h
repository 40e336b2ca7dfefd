#pragma once
// Where the definition of a form code is found, in this order: the folder
// Forms of the program folder (only for the user ROOT), the program's
// resources ("FORMS" + module), the definitions table named in the version
// block (copied to a file), and at last nothing, which sends the application
// object to the tables "formularios" and "campos". The main window answers
// BuscarConf with it.
#include <QString>
#include <functional>

namespace zbt::app {

struct LugaresDefinicion {
  QString usuario;       // the session user
  int tipoEmpresa = 0;   // 0 to 3
  QString rutaApp;       // the program folder
  // The text of the definitions table's row of that name ("" when none).
  std::function<QString(const QString& nombre)> textoTabla;
};

// Characters 2 and 3 of the code ("12" for "C1215").
QString moduloDefinicion(const QString& codigo);
// The code, and "-" with the company type when the form distinguishes types.
QString nombreDefinicion(const QString& codigo, bool distinguirTE, int tipoEmpresa);

// The path of a text file holding the definition, or "" when only the tables remain.
QString BuscarDefinicion(const QString& codigo, bool distinguirTE, const LugaresDefinicion& lugares);

}  // namespace zbt::app
