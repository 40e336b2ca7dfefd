/*
 * Puts a fresh log object in Programa() and opens it; closing does nothing when no log was ever
 * created.
 */
#include "SesionLog.h"

#include "ZerbatSQL/contexto/Programa.h"
#include "libs/ZbtBasic/ZbtLog.h"

void IniciarLogSesion() {
  auto& g = Programa();
  g.LogApp = std::make_shared<zbt::basic::ZbtLog>();
  g.LogApp->IniciarLog(QString());
  g.LogApp->RegistrarLog(QStringLiteral("... "));
}

void FinalizarLogSesion() {
  if (auto log = Programa().LogApp) log->FinalizarLog(false);
}
