/*
 * Logs the accounts' environment in with the given user and password; the caller gets no result
 * back.
 */
#include "ZerbatSQL/login/CuentasDelUsuario.h"

#include "ZerbatSQL/contexto/Programa.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

void ConectarCuentasComoUsuario(zbt::ado::ZbtADO& ADOUsuarios, const QString& usuario, const QString& clave) {
  const auto& p = Programa();
  zbt::ado::ConexionPtr cn;
  ADOUsuarios.AbrirCN(cn, zbt::ado::kMySQL50, p.ServidorBD, QString(), usuario, clave, p.PuertoBD);
}
