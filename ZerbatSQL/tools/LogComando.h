#pragma once
// The log a maintenance command writes its findings to: a new session log
// of the program folder (LogPRG), headed by the session's user and the
// workstation, shown to the user when the command finishes it.
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtBasic/ZbtLog.h"

inline bool IniciarLogComando(zbt::basic::ZbtLog& log, const Sesion& sesion) {
  log.Usuario = sesion.UsuarioActivo;
  log.Computador = Programa().NombrePC;
  return log.IniciarLogPRG();
}
