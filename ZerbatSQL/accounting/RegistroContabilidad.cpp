#include "ZerbatSQL/accounting/RegistroContabilidad.h"

#include "ZerbatSQL/accounting/frmInterface.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasContabilidad() {
  zbt::ui::registerWindow(QStringLiteral("frmInterface"), [](QWidget* padre) { return new frmInterface(padre); });
}
