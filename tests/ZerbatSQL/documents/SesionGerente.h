#pragma once
// The session values the login leaves for the demo's manager working on
// today's month at workstation and branch 1, for the suites that open the
// documents window.
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

inline void SesionGerente(Sesion& s, zbt::ado::ZbtADO& ed) {
  s.UsuarioActivo = QStringLiteral("GERENTE");
  s.NivelUsuario = 5;
  s.FechaPrograma = ed.FechaServer();
  s.MesActivo = s.FechaPrograma.toString(QStringLiteral("yyMM"));
  s.PuestoActivo = 1;
  s.SucursalActiva = 1;
  s.PrefijoDocumentos = QStringLiteral("01");
}
