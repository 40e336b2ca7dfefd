/*
 * Binds each window name to a lambda that builds the matching widget under the parent it is given,
 * so a caller can open these windows by name without including their headers.
 */
#include "ZerbatSQL/login/RegistroLogin.h"

#include "ZerbatSQL/login/DlgPassword.h"
#include "ZerbatSQL/login/FrmMenu.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/login/dlgPermiso.h"
#include "ZerbatSQL/login/frmMail.h"
#include "ZerbatSQL/login/frmUsuarios.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasLogin() {
  // The lambdas capture nothing, so the factory can call them long after this function has
  // returned.
  zbt::ui::registerWindow(QStringLiteral("FrmMenu"), [](QWidget* padre) { return new FrmMenu(padre); });
  zbt::ui::registerWindow(QStringLiteral("frmUsuarios"), [](QWidget* padre) { return new frmUsuarios(padre); });
  zbt::ui::registerWindow(QStringLiteral("dlgPermiso"), [](QWidget* padre) { return new dlgPermiso(padre); });
  zbt::ui::registerWindow(QStringLiteral("dlgAutorizar"), [](QWidget* padre) { return new dlgAutorizar(padre); });
  zbt::ui::registerWindow(QStringLiteral("DlgPassword"), [](QWidget* padre) { return new DlgPassword(padre); });
  zbt::ui::registerWindow(QStringLiteral("frmMail"), [](QWidget* padre) { return new frmMail(padre); });
  InstalarVentanaAutorizar();
}
