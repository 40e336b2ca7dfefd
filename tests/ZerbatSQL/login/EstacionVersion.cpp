// The second workstation of the concurrent-login test: it runs the version
// check a login runs, on the company database named by its argument (the
// server from ZBT_DB_*), answering as the workstation that upgrades, and
// prints on one line, after "VISTOS:", every prompt it was shown. Exit code
// 0 when the check let the login go on.
#include <QApplication>
#include <QDate>
#include <cstdio>

#include "EntornoPrueba.h"
#include "RespuestasActualizacion.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"
#include "ZerbatSQL/shell/BloqueVersion.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto& dialogos = zbt::test::scriptedDialogs();
  zbt::ui::installDialogs(&dialogos);
  const auto server = zbt::test::serverConfig();
  if (argc < 2 || !server || !LeerBloqueVersion()) return 2;
  zbt::ado::ZbtADO ed;
  if (!zbt::test::Conectar(ed, *server, QString::fromLocal8Bit(argv[1]))) return 3;
  IniciarSesion(&ed);
  SesionActual().UsuarioActivo = QStringLiteral("Admin");
  SesionActual().NivelUsuario = 5;
  Programa().AnioBD = QString::number(QDate::currentDate().year());
  zbt::test::RespuestasDeLaActualizacion(dialogos);
  ZbtUpdateBD actualizacion(ed, SesionActual());
  const bool ok = actualizacion.VerificarAlIngresar(true);
  std::printf("VISTOS:%s\n", zbt::test::Vistos(dialogos.prompts()).toUtf8().constData());
  return ok ? 0 : 1;
}
