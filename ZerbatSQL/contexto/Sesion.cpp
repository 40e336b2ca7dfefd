/*
 * Keeps the session in force in one shared pointer, which IniciarSesion swaps for a new Sesion and
 * the accessors read.
 */
#include "ZerbatSQL/contexto/Sesion.h"

#include <cassert>

namespace {
std::shared_ptr<Sesion>& enCurso() {
  static std::shared_ptr<Sesion> s = std::make_shared<Sesion>();
  return s;
}
}  // namespace

zbt::ado::ZbtADO& Sesion::ED() const {
  assert(fmED && "la sesión no tiene entorno de datos");
  return *fmED;
}

// The reference outlives a later IniciarSesion only if someone holds that session through
// SesionCompartida.
Sesion& SesionActual() { return *enCurso(); }

Sesion& IniciarSesion(zbt::ado::ZbtADO* fmED) {
  enCurso() = std::make_shared<Sesion>(fmED);
  return *enCurso();
}

std::shared_ptr<Sesion> SesionCompartida() { return enCurso(); }
