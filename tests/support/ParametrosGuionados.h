#pragma once
// The parameter dialog of the tests that do not drive the real window: each
// value the user could change is asked through the scripted input box (its
// prompt is the parameter's name), then "¿Acepta estos valores?" is asked
// Yes/No. The shared test main installs it before every test; a test that
// drives the real window installs that one instead.
#include "ZerbatSQL/contexto/DialogoParametros.h"

namespace zbt::test {

bool ParametrosPorEntradas(const PeticionParametros& peticion);
void InstalarParametrosPorEntradas();

}  // namespace zbt::test
