/*
 * Holds the single ValoresPrograma, created at the first Programa() call, and forwards the debug
 * switch to the dialog layer, which keeps its state.
 */
#include "ZerbatSQL/contexto/Programa.h"

#include "ZerbatSQL/contexto/Sesion.h"
#include "platform/ui/DebugMode.h"

InterruptorDepuracion::operator bool() const { return zbt::ui::debugMode(); }

InterruptorDepuracion& InterruptorDepuracion::operator=(bool on) {
  zbt::ui::setDebugMode(on);
  return *this;
}

ValoresPrograma& Programa() {
  static ValoresPrograma p;
  return p;
}

void ReiniciarPrograma() {
  Programa() = ValoresPrograma{};
  // The switch's state lives outside ValoresPrograma, so assigning a fresh object does not turn it
  // off.
  Programa().EnDepuracion = false;
  IniciarSesion(nullptr);
}
