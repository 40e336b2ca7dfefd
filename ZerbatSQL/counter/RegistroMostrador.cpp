#include "ZerbatSQL/counter/RegistroMostrador.h"

#include "ZerbatSQL/counter/frmVentaEL.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasMostrador() {
  zbt::ui::registerWindow(QStringLiteral("frmVentaEL"), [](QWidget* p) { return new frmVentaEL(p); });
}
