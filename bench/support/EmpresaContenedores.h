#pragma once
// The company the container benchmarks work on (its year 2026) and the
// session at work on it: root in January 2026.
#include <memory>

#include "ZerbatSQL/contexto/Sesion.h"
#include "bench/support/EmpresaBench.h"

namespace zbt::bench {

// ed (with cn) on the new company base filled with datos; null (what failed
// on stderr) when it could not be made.
inline std::shared_ptr<Sesion> EmpresaContenedores(ado::ZbtADO& ed, ado::ConexionPtr& cn, const QString& base,
                                                   const QStringList& datos = {}) {
  if (!EmpresaCargada(ed, cn, base, {2026, false}, datos)) return nullptr;
  auto sesion = std::make_shared<Sesion>(&ed);
  sesion->UsuarioActivo = QStringLiteral("root");
  sesion->MesActivo = QStringLiteral("2601");
  return sesion;
}

}  // namespace zbt::bench
