#include "ZerbatSQL/login/VerificadorVersion.h"

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"

namespace {

std::unique_ptr<VerificadorVersion>& Instalado() {
  static std::unique_ptr<VerificadorVersion> v = std::make_unique<VerificadorVersionBD>();
  return v;
}

}  // namespace

bool VerificadorVersionBD::Verificar(zbt::ado::ZbtADO& ed, bool administrador) {
  // The check runs as the login ends, for the session it has just started.
  ZbtUpdateBD actualizacion(ed, SesionActual());
  return actualizacion.VerificarAlIngresar(administrador);
}

VerificadorVersion& VerificadorInstalado() { return *Instalado(); }

void InstalarVerificadorVersion(std::unique_ptr<VerificadorVersion> verificador) {
  if (verificador) Instalado() = std::move(verificador);
}
