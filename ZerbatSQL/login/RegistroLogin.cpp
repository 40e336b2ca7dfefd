#include "ZerbatSQL/login/RegistroLogin.h"

#include "ZerbatSQL/login/FrmMenu.h"
#include "ZerbatSQL/login/dlgPermiso.h"
#include "ZerbatSQL/login/frmUsuarios.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasLogin() {
  zbt::ui::registerWindow(QStringLiteral("FrmMenu"), [](QWidget* padre) { return new FrmMenu(padre); });
  zbt::ui::registerWindow(QStringLiteral("frmUsuarios"), [](QWidget* padre) { return new frmUsuarios(padre); });
  zbt::ui::registerWindow(QStringLiteral("dlgPermiso"), [](QWidget* padre) { return new dlgPermiso(padre); });
}
