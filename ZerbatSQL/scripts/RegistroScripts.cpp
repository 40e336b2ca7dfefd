/*
 * Lets frmClienteSQL windows be created by name, each under the parent it is given.
 */
#include "ZerbatSQL/scripts/RegistroScripts.h"

#include "ZerbatSQL/scripts/frmClienteSQL.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasScripts() {
  zbt::ui::registerWindow(QStringLiteral("frmClienteSQL"), [](QWidget* padre) { return new frmClienteSQL(padre); });
}
