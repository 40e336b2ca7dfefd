/*
 * Registers a factory that builds an OrigenFilas window under that class name.
 */
#include "ZerbatSQL/listas/RegistroListas.h"

#include "ZerbatSQL/listas/OrigenFilas.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasListas() {
  zbt::ui::registerWindow(QStringLiteral("OrigenFilas"), [](QWidget* p) { return new OrigenFilas(p); });
}
