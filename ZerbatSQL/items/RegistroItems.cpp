/*
 * Fills the window factory with the item dialogs under their text names, and installs the rules
 * for imported items. Each entry is a lambda that makes a new dialog under the parent it receives,
 * so registration has to come before the first request for one of these names.
 */
#include "ZerbatSQL/items/RegistroItems.h"

#include "ZerbatSQL/items/FrmItemsCC.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/items/FrmItemsDE.h"
#include "ZerbatSQL/items/FrmItemsDS.h"
#include "ZerbatSQL/items/FrmItemsFV.h"
#include "ZerbatSQL/items/FrmItemsFVC.h"
#include "ZerbatSQL/items/FrmItemsIMP.h"
#include "ZerbatSQL/items/FrmItemsMI.h"
#include "ZerbatSQL/items/FrmItemsPC.h"
#include "ZerbatSQL/items/FrmItemsTS.h"
#include "ZerbatSQL/items/ReglasItemsImportados.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasItems() {
  zbt::ui::registerWindow(QStringLiteral("FrmItemsCT"), [](QWidget* p) { return new FrmItemsCT(p); });
  zbt::ui::registerWindow(QStringLiteral("FrmItemsDS"), [](QWidget* p) { return new FrmItemsDS(p); });
  zbt::ui::registerWindow(QStringLiteral("FrmItemsCC"), [](QWidget* p) { return new FrmItemsCC(p); });
  zbt::ui::registerWindow(QStringLiteral("FrmItemsTS"), [](QWidget* p) { return new FrmItemsTS(p); });
  // Three names lead to one class, which is told the name it was registered under; the lambda
  // copies clase, since the loop variable is gone by the time a window is requested.
  for (const QString clase : {QStringLiteral("FrmItemsDE"), QStringLiteral("FrmItemsDC"), QStringLiteral("FrmItemsEB")})
    zbt::ui::registerWindow(clase, [clase](QWidget* p) { return new FrmItemsDE(clase, p); });
  zbt::ui::registerWindow(QStringLiteral("FrmItemsFV"), [](QWidget* p) { return new FrmItemsFV(p); });
  zbt::ui::registerWindow(QStringLiteral("FrmItemsFVC"), [](QWidget* p) { return new FrmItemsFVC(p); });
  zbt::ui::registerWindow(QStringLiteral("FrmItemsIMP"), [](QWidget* p) { return new FrmItemsIMP(p); });
  zbt::ui::registerWindow(QStringLiteral("FrmItemsMI"), [](QWidget* p) { return new FrmItemsMI(p); });
  zbt::ui::registerWindow(QStringLiteral("FrmItemsPC"), [](QWidget* p) { return new FrmItemsPC(p); });
}

void RegistrarComportamientosItems() { InstalarReglasItemsImportados(); }
