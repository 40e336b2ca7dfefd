/*
 * Ties two dialog class names to functions that build the dialog, with the given parent, only when
 * called.
 */
#include "ZerbatSQL/controls/RegistroControles.h"

#include "ZerbatSQL/controls/dlgDatos.h"
#include "ZerbatSQL/controls/dlgFiltro.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasControles() {
  using zbt::ui::registerWindow;
  registerWindow(QStringLiteral("dlgFiltro"), [](QWidget* p) { return new dlgFiltro(p); });
  registerWindow(QStringLiteral("dlgDatos"), [](QWidget* p) { return new dlgDatos(p); });
}
