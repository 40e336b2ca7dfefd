#include "VentanasShell.h"

#include "ZerbatSQL/shell/DlgNota.h"
#include "ZerbatSQL/shell/FrmMenuProvisional.h"
#include "ZerbatSQL/shell/VentanaProvisional.h"
#include "ZerbatSQL/shell/frmSplash.h"
#include "ZerbatSQL/shell/frmTip.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasShell() {
  using zbt::ui::registerWindow;
  registerWindow(QStringLiteral("frmSplash"), [](QWidget* p) { return new frmSplash(p); });
  registerWindow(QStringLiteral("frmTip"), [](QWidget* p) { return new frmTip(p); });
  registerWindow(QStringLiteral("DlgNota"), [](QWidget* p) { return new DlgNota(p); });
  if (!zbt::ui::isWindowRegistered(QStringLiteral("FrmMenu")))
    registerWindow(QStringLiteral("FrmMenu"), [](QWidget* p) { return new FrmMenuProvisional(p); });
  RegistrarVentanasProvisionales();
}
