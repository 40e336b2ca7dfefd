#pragma once
// The context the launcher hands a definition-driven window it creates:
// the session in force, the data environment given, the window host, the
// application object and the definition it loaded last.
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtApp/cAplicacion.h"

namespace zbt::test {

inline ContextoVentana ContextoLanzador(zbt::ado::ZbtADO& ed, AnfitrionVentanas* anfitrion = nullptr) {
  const auto& app = Programa().Aplicacion;
  return {SesionCompartida(), &ed, anfitrion, app, app ? app->FormLoad() : nullptr};
}

}  // namespace zbt::test
