#include <QApplication>

#include "Updater/Main.h"
#include "Updater/PaqueteInstalacion.h"
#include "platform/ui/QtDialogService.h"
#include "platform/ui/TraduccionQt.h"

// The installer: writes the program and its libraries from the package
// beside it into the program folder and starts the program.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zbt::ui::instalarTraduccionQt();
  zbt::ui::QtDialogService dialogos;
  zbt::ui::installDialogs(&dialogos);
  const QString carpeta = QCoreApplication::applicationDirPath();
  PaqueteInstalacion paquete(PaqueteInstalacion::RutaJuntoA(carpeta));
  Main ventana(paquete, carpeta);
  dialogos.setOwner(&ventana);
  ventana.showMaximized();
  return app.exec();
}
