/*
 * Registers both backup windows with the window factory and the dump command with the menu.
 * Nothing is opened or dumped at registration: each lambda runs when its window or command is
 * asked for, and the dump takes the session's environment as it is at that moment.
 */
#include "ZerbatSQL/backup/RegistroBackup.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "ZerbatSQL/backup/FrmBackUP.h"
#include "ZerbatSQL/backup/RespaldoSQL.h"
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/WindowFactory.h"

void RegistrarVentanasBackup() {
  zbt::ui::registerWindow(QStringLiteral("FrmBackUP"), [](QWidget* padre) { return new FrmBackUP(padre); });
  zbt::ui::registerWindow(QStringLiteral("DialogoBackUP"), [](QWidget* padre) {
    auto* w = new FrmBackUP(padre);
    w->setWindowTitle(QStringLiteral("Copia de Seguridad"));
    return w;
  });
  // A dump of the whole company: the highest level only, as the backup.
  RegistrarComandoMenu(
      QStringLiteral("mnuEventos"),
      [](AnfitrionVentanas&) {
        zbt::ado::ZbtADO* ed = ContextoDeSesion().ED;
        if (!ed) return;
        const QString archivo = NombreVolcadoEventos(QDateTime::currentDateTime());
        // The dump's QSaveFile does not create folders, so with BackUPs missing it could not open
        // its file.
        QDir().mkpath(QFileInfo(archivo).absolutePath());
        GenerarRespaldoSQL(*ed, archivo, true, true, true);
      },
      Guardia::Nivel5);
}
