#include <QApplication>

#include "ZerbatSQL/shell/Principal.h"
#include "platform/ui/QtDialogService.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZerbatSQL"));
  QApplication::setOrganizationName(QStringLiteral("Zerbat"));
  zbt::ui::QtDialogService dialogs;
  zbt::ui::installDialogs(&dialogs);
  Principal principal;
  dialogs.setOwner(&principal);
  principal.show();
  return app.exec();
}
