// The login of a company with 2,000 users and 200 forms in 10 modules (menu
// rows and every user's privileges): Enter in the password box of the real
// login window to the built launcher, the best of five, beside the mariadb
// client running the same statements (the user list, the launcher rows and
// the modules) in the same run; GERENTE's (level 5, on his own server
// account), then a level-1 user's (on the shared account of his level).
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "ZerbatSQL/basedatos/BaseDatosEmpresa.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/FrmMenu.h"
#include "ZerbatSQL/shell/BloqueVersion.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "bench/support/DialogosBench.h"
#include "libs/ZbtAdoDB/DigestoClave.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/recordset/Recordset.h"
#include "platform/ui/DialogService.h"

namespace {

QString Env(const char* nombre, const char* defecto = "") {
  const QByteArray v = qgetenv(nombre);
  return QString::fromUtf8(v.isEmpty() ? QByteArray(defecto) : v);
}

// No prompt is expected; one that comes is counted and answered Ok.
using SinDialogos = zbt::bench::DialogosBench;

const QStringList& Datos() {
  static const QStringList s{
      "DELETE FROM menu", "DELETE FROM privilegios",
      "INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel, GrupoUser, Puesto, Caja, Activo) "
      "SELECT CONCAT('U', seq), CONCAT('Usuario ', seq), PASSWORD(CONCAT('u', seq)), seq MOD 4, 'VENTAS', 0, 1, -1 "
      "FROM seq_1_to_2000",
      "INSERT INTO menup (CodForm, Titulo, VerEnMenu, PriAdd, PriEdit, PriDelete, Usos, Informacion) "
      "SELECT CONCAT('F', LPAD(seq, 4, '0')), CONCAT('Formulario ', seq), 2, -1, -1, -1, '0,1,2,3', 'Opcion de prueba' "
      "FROM seq_1_to_200",
      "INSERT INTO menu (IdItem, CodForm, Titulo, Tipo, Replica) "
      "SELECT LPAD(seq, 2, '0'), NULL, CONCAT('Modulo ', seq), 'MOD', 0 FROM seq_1_to_10",
      "INSERT INTO menu (IdItem, CodForm, Titulo, Tipo, Replica) "
      "SELECT CONCAT(LPAD((seq - 1) DIV 20 + 1, 2, '0'), '.', (seq - 1) MOD 2 + 1, '.', LPAD(seq, 3, '0')), "
      "CONCAT('F', LPAD(seq, 4, '0')), NULL, 'FRM', 0 FROM seq_1_to_200",
      "INSERT INTO privilegios (CodUser, CodForm, Ver, Buscar, PriInsertar, PriEditar, PriEliminar) "
      "SELECT u.IdUsuario, m.CodForm, -1, -1, -1, 0, 0 FROM usuarios u JOIN menup m ON m.CodForm LIKE 'F%'",
  };
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  SinDialogos dialogos;
  zbt::ui::installDialogs(&dialogos);
  QTemporaryDir carpeta;
  qputenv("ZBT_RUTA_APP", carpeta.path().toUtf8());
  const QString host = Env("ZBT_DB_HOST", "127.0.0.1"), port = Env("ZBT_DB_PORT", "3306"),
                user = Env("ZBT_DB_USER", "root"), clave = Env("ZBT_DB_PASSWORD");
  const QString base = QStringLiteral("zbt_bench_login");
  zbt::ado::ZbtADO root;
  zbt::ado::ConexionPtr cn;
  if (!root.AbrirCN(cn, 3, host, {}, user, clave, port)) return 1;
  root.ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
  OpcionesEmpresa opciones;
  opciones.demo = true;
  QString error;
  if (!CrearBaseDatosEmpresa(root, base, opciones, error) ||
      !AsegurarCuentasEmpresa(root, base, [](const QString& u) { return u.toLower(); }, error,
                                       ClavesExistentes::Fijar)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  for (const QString& s : Datos())
    if (!root.ExecuteSQL(s)) {
      std::fprintf(stderr, "%s\n%s\n", qPrintable(s), qPrintable(root.LastErrorDesc()));
      return 1;
    }

  LeerBloqueVersion();
  auto& p = Programa();
  p.ServidorBD = host;
  p.PuertoBD = port;
  p.NombreBaseDatos = base;
  p.TipoConexionBD = 3;
  p.ADOUsuarios = std::make_shared<zbt::ado::ZbtADO>();
  const QDate hoy = root.FechaServer();
  // The launcher rows' statement as the login generates it.
  root.ExecuteSQL(QStringLiteral("USE `%1`").arg(base));
  // A session before its login: no data environment yet.
  Sesion sesion;
  ZbtVistas vistas(sesion);

  // One user's login, the best of five, beside the mariadb client replaying
  // its statements (the user list, the launcher rows, the modules).
  struct Medida {
    double login = 1e18, cliente = 1e18;
    long filas = 0;
  };
  const auto medir = [&](const QString& usuario, const QString& claveUsuario, Medida& m) -> int {
    ZbtVistaPtr v = vistas.IdSql(root, QStringLiteral("12RsMenu"));
    if (!v) return 1;
    v->setParametro(QStringLiteral("Usuario = ") + usuario);
    v->setParametro(QStringLiteral("TipoEmpresa = 0"));
    if (!vistas.GenerarSQL(root, v)) return 1;
    const QStringList sentencias{
        QStringLiteral("CALL `%1`.ingreso_usuarios('%2', '%3')").arg(base, usuario, zbt::ado::DigestoClave(claveUsuario)),
        v->StrSQL,
        QStringLiteral("SELECT ROUND(LEFT(r.IdItem, 2)) Modulo, r.Titulo FROM `%1`.menu r WHERE LENGTH(IdItem) = 2 "
                       "ORDER BY IdItem").arg(base)};
    for (int vuelta = 0; vuelta < 5; ++vuelta) {
      FrmMenu ventana;
      ventana.Hoy = [hoy] { return hoy; };
      ventana.resize(1024, 728);
      ventana.show();
      ventana.txtUserName()->setText(usuario);
      ventana.txtPassword()->setText(claveUsuario);
      QElapsedTimer t;
      t.start();
      ventana.Ingresar();
      const double ms = t.nsecsElapsed() / 1e6;
      if (!ventana.Ok || ventana.CountM != 10) {
        std::fprintf(stderr, "login of %s failed (%d prompts): %s\n", qPrintable(usuario), dialogos.avisos,
                     qPrintable(dialogos.ultimo));
        return 2;
      }
      m.login = std::min(m.login, ms);
      m.filas = static_cast<long>(ventana.RsMenuUsuario()->recordCount());

      QProcess mariadb;
      mariadb.setStandardOutputFile(QProcess::nullDevice());
      t.restart();
      mariadb.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("-h") + host, QStringLiteral("-P") + port,
                                                QStringLiteral("-u") + user, QStringLiteral("-p") + clave, QStringLiteral("--batch"),
                                                base, QStringLiteral("-e"), sentencias.join(QStringLiteral(";\n"))});
      mariadb.waitForFinished(-1);
      if (mariadb.exitCode() != 0) {
        std::fprintf(stderr, "mariadb: %s\n", mariadb.readAllStandardError().constData());
        return 4;
      }
      m.cliente = std::min(m.cliente, t.nsecsElapsed() / 1e6);
    }
    return 0;
  };
  // GERENTE (level 5, his own server account) and a level-1 user of the
  // shared account.
  Medida gerente, nivel1;
  if (const int r = medir(QStringLiteral("GERENTE"), QStringLiteral("gerente"), gerente)) return r;
  if (const int r = medir(QStringLiteral("U1"), QStringLiteral("u1"), nivel1)) return r;
  root.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));
  std::printf("launcher_rows: %ld rows\n", gerente.filas);
  std::printf("login_to_launcher_ms: %.1f ms\n", gerente.login);
  std::printf("mariadb_client_ms: %.1f ms\n", gerente.cliente);
  std::printf("level1_launcher_rows: %ld rows\n", nivel1.filas);
  std::printf("level1_login_to_launcher_ms: %.1f ms\n", nivel1.login);
  std::printf("level1_mariadb_client_ms: %.1f ms\n", nivel1.cliente);
  return gerente.login < 1000 && nivel1.login < 1000 ? 0 : 3;
}
