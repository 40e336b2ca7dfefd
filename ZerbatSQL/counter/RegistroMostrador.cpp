/*
 * Ties three window names to factories, so that a caller holding only a name and a parent widget
 * can have the matching counter window built on demand.
 */
#include "ZerbatSQL/counter/RegistroMostrador.h"

#include "ZerbatSQL/counter/FrmConfigRS232.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/counter/frmVisor.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasMostrador() {
  zbt::ui::registerWindow(QStringLiteral("frmVentaEL"), [](QWidget* p) { return new frmVentaEL(p); });
  zbt::ui::registerWindow(QStringLiteral("frmVisor"), [](QWidget* p) { return new frmVisor(p); });
  zbt::ui::registerWindow(QStringLiteral("FrmConfigRS232"), [](QWidget* p) { return new FrmConfigRS232(p); });
}
