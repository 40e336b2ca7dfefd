#pragma once
// The keys of a definition put into the model. A definition text and a row of
// the table "formularios" name their keys alike, so both readers fill the
// model through these functions with a look-up of their own.
#include <QString>
#include <functional>

#include "libs/ZbtApp/cFormulario.h"

namespace zbt::app {

// The value of a key ("" when missing).
using LeerClave = std::function<QString(const QString& clave)>;

void llenarSeccion(cSeccion& s, const LeerClave& valor);
void llenarGeneral(cFormulario& f, const LeerClave& valor);

// The messages of a secondary section that cannot be linked; true when it can.
bool validarSubFormulario(const cSeccion& maestro, const cSeccion& detalle);

}  // namespace zbt::app
