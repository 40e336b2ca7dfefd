#include "ZerbatSQL/sync/RegistroSync.h"

#include "ZerbatSQL/sync/FrmSincronizar.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasSync() {
  zbt::ui::registerWindow(QStringLiteral("FrmSincronizar"), [](QWidget* p) { return new FrmSincronizar(p); });
}
