/*
 * Holds the single Globales instance, built on first use.
 */
#include "Globales.h"

#include "platform/ui/DebugMode.h"

InterruptorDepuracion::operator bool() const { return zbt::ui::debugMode(); }

InterruptorDepuracion& InterruptorDepuracion::operator=(bool on) {
  zbt::ui::setDebugMode(on);
  return *this;
}

Globales& Global() {
  static Globales g;
  return g;
}

void ReiniciarGlobales() {
  Global() = Globales{};
  // The switch is kept outside Globales, so the assignment above does not reset it.
  Global().EnDepuracion = false;
}
