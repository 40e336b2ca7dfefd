#include "ZerbatSQL/login/RegistroLogin.h"

#include "ZerbatSQL/login/FrmMenu.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasLogin() {
  zbt::ui::registerWindow(QStringLiteral("FrmMenu"), [](QWidget* padre) { return new FrmMenu(padre); });
}
