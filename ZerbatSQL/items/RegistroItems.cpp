#include "ZerbatSQL/items/RegistroItems.h"

#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/items/FrmItemsDS.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasItems() {
  zbt::ui::registerWindow(QStringLiteral("FrmItemsCT"), [](QWidget* p) { return new FrmItemsCT(p); });
  zbt::ui::registerWindow(QStringLiteral("FrmItemsDS"), [](QWidget* p) { return new FrmItemsDS(p); });
}
