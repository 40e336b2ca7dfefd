#include "SesionLog.h"

#include "ZerbatSQL/shell/Globales.h"
#include "libs/ZbtBasic/ZbtLog.h"

void IniciarLogSesion() {
  auto& g = Global();
  g.LogApp = std::make_shared<zbt::basic::ZbtLog>();
  g.LogApp->IniciarLog(QString());
  g.LogApp->RegistrarLog(QStringLiteral("... "));
}

void FinalizarLogSesion() {
  if (auto log = Global().LogApp) log->FinalizarLog(false);
}
