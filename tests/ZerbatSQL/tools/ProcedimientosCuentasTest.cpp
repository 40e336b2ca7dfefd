// The account repairs of the special procedures: each user logs in with the
// mariadb client afterwards and holds exactly its level's rights, the guest
// no more than the login needs. The built-in accounts are shared by every
// company of a server, so these tests take the second one.
#include <gtest/gtest.h>


#include "ClienteMariaDB.h"
#include "DerechosPorClase.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/tools/ProcedimientosEspeciales.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/settings/UserSettings.h"
#include "tests/support/SesionEmpresa.h"

using zbt::ado::ValorSQL;
using zbt::ui::Answer;

namespace {

// What an administrator holds on the company as a whole (its line "GRANT
// ... ON `<base>`.*"): every right with the grant option. The level profiles
// are read line by line against the program's table of who writes what
// (DerechosPorClase.h).
const QStringList kAdministrador{"ALL PRIVILEGES"};

struct Cliente {
  bool ok = false;
  QString salida;
};

// A statement run by the mariadb client logged in as that account.
Cliente ComoUsuario(zbt::test::ServerConfig s, const QString& usuario, const QString& clave, const QString& sql) {
  s.user = usuario;
  s.password = clave;
  const auto r = zbt::test::correrHerramienta(s, QStringLiteral("mariadb"),
                                              {QStringLiteral("--protocol=TCP"), QStringLiteral("-N"), QStringLiteral("-e"), sql});
  return {r.ok, QString::fromUtf8(r.salida) + r.error};
}

class CuentasProcedimientos : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("pcu"); }
  const char* prefijoServidor() const override { return "ZBT_DB2"; }
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SesionActual().NivelUsuario = 5;
    // The accounts' environment, as the login connects it.
    Programa().ADOUsuarios = std::make_shared<zbt::ado::ZbtADO>();
    ASSERT_TRUE(zbt::test::Conectar(*Programa().ADOUsuarios, *server_, QString()));
    raiz_ = std::make_unique<zbt::test::TestConnection>(*server_);
    sufijo_ = db_->name().right(5);
  }
  void TearDown() override {
    for (const QString& u : creados_) raiz_->exec(QStringLiteral("DROP USER IF EXISTS %1@'%'").arg(ValorSQL(u)));
    if (!otra_.isEmpty()) raiz_->exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(otra_));
    SesionEmpresa::TearDown();
  }
  void Correr(const QString& codigo, const QString& mensaje = {}) {
    dialogos().type(codigo);
    if (!mensaje.isNull()) dialogos().answer(Answer::Ok, mensaje);
    MnuProcedimientos_Click(ed_, SesionActual());
  }
  QString Usuario(const QString& nombre, int nivel, const QString& clave) {
    const QString u = nombre + sufijo_;
    creados_ << u;
    Preparar({QStringLiteral("INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel) VALUES (%1, 'x', PASSWORD(%2), %3)")
                  .arg(ValorSQL(u), ValorSQL(clave))
                  .arg(nivel)});
    return u;
  }
  // The grants of every account of that name the server knows, whatever
  // its host (root has none at '%'; an account named by a host name is not
  // loaded when the server resolves no names).
  QString Permisos(const QString& usuario) {
    QStringList todo;
    for (const QString& cuenta : raiz_->rows(
             QStringLiteral("SELECT DISTINCT GRANTEE FROM information_schema.USER_PRIVILEGES WHERE GRANTEE LIKE %1 "
                            "ORDER BY GRANTEE")
                 .arg(ValorSQL(QStringLiteral("'%1'@%").arg(usuario)))))
      todo << raiz_->rows(QStringLiteral("SHOW GRANTS FOR ") + cuenta);
    return todo.join(QLatin1Char('\n'));
  }
  // The grants of one account of one profile, every line: a level profile
  // exactly what the table of who writes what gives it on each table of the
  // company, and nothing on any other object; an administrator on *.*
  // exactly what its restore and year close take on the whole server (every
  // right on databases, with grant option, and managing accounts), which in
  // effect makes it the server's administrator, and every right on the
  // company with grant option. No right more, none less.
  void SoloEnLaEmpresa(const QString& usuario, const QString& clave, PerfilCuenta perfil) {
    SCOPED_TRACE(usuario.toStdString());
    const Cliente c = ComoUsuario(*server_, usuario, clave, QStringLiteral("SHOW GRANTS"));
    ASSERT_TRUE(c.ok) << c.salida.toStdString();
    const QStringList lineas = c.salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (perfil != PerfilCuenta::Administrador) {
      const auto leidos = zbt::test::DerechosDeLineas(lineas, db_->name());
      const auto esperados = zbt::test::DerechosNivelEsperados(*raiz_, perfil, db_->name());
      QSet<QString> objetos(leidos.keyBegin(), leidos.keyEnd());
      objetos.unite(QSet<QString>(esperados.keyBegin(), esperados.keyEnd()));
      for (const QString& o : objetos)
        EXPECT_EQ(leidos.value(o), esperados.value(o)) << o.toStdString();
      return;
    }
    // A list of rights in one order, to compare as a text.
    const auto ordenada = [](QStringList l) {
      l.sort();
      return l.join(QStringLiteral(", ")).toStdString();
    };
    const auto derechos = [&](const QString& linea, const QString& sobre) {
      return ordenada(linea.section(sobre, 0, 0).mid(6).split(QStringLiteral(", ")));
    };
    const QString base = QStringLiteral(" ON `%1`.* ").arg(db_->name());
    int lineasBase = 0;
    for (const QString& linea : lineas) {
      if (linea.contains(base)) {
        ++lineasBase;
        EXPECT_EQ(derechos(linea, base), ordenada(kAdministrador)) << linea.toStdString();
        EXPECT_TRUE(linea.endsWith(QLatin1String(" WITH GRANT OPTION"))) << linea.toStdString();
      }
      if (!linea.contains(QLatin1String(" ON *.* "))) continue;
      EXPECT_TRUE(linea.endsWith(QLatin1String(" WITH GRANT OPTION"))) << linea.toStdString();
      EXPECT_EQ(derechos(linea, QStringLiteral(" ON *.* ")),
                ordenada({"SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "DROP", "RELOAD", "PROCESS", "REFERENCES", "INDEX", "ALTER",
                          "CREATE TEMPORARY TABLES", "LOCK TABLES", "EXECUTE", "CREATE VIEW", "SHOW VIEW", "CREATE ROUTINE",
                          "ALTER ROUTINE", "CREATE USER", "EVENT", "TRIGGER", "DELETE HISTORY"}))
          << linea.toStdString();
    }
    EXPECT_EQ(lineasBase, 1) << c.salida.toStdString();
  }

  std::unique_ptr<zbt::test::TestConnection> raiz_;
  QString sufijo_, otra_;
  QStringList creados_;
};

TEST_F(CuentasProcedimientos, EachUserEndsWithItsLevelsProfileOnTheCompanyOnly) {
  const QString cuatro = Usuario(QStringLiteral("p4'"), 4, QStringLiteral("Cl4;--'x"));
  const QString cinco = Usuario(QStringLiteral("p5"), 5, QStringLiteral("{c5}"));
  Usuario(QStringLiteral("n2"), 2, QStringLiteral("x"));
  // What an earlier repair left: server-wide rights on the personal account.
  ASSERT_TRUE(raiz_->exec(QStringLiteral("CREATE USER %1@'%' IDENTIFIED BY 'vieja'").arg(ValorSQL(cuatro))));
  ASSERT_TRUE(raiz_->exec(QStringLiteral("GRANT SELECT, DROP, SHUTDOWN ON *.* TO %1@'%'").arg(ValorSQL(cuatro))));
  Correr(QStringLiteral("12_010"), QString());
  EXPECT_EQ(Textos(), QStringList{"Digite el Codigo del procedimiento"});  // no message
  // The level accounts read table by table (no SELECT on the whole company)
  // and never the password digests.
  // No level account makes, alters or drops the company's routines or views.
  SoloEnLaEmpresa(cuatro, QStringLiteral("Cl4;--'x"), PerfilCuenta::Nivel4);
  SoloEnLaEmpresa(cinco, QStringLiteral("{c5}"), PerfilCuenta::Administrador);
  const std::pair<const char*, PerfilCuenta> compartidas[] = {{"Nivel0", PerfilCuenta::Nivel0},
                                                               {"Nivel1", PerfilCuenta::Nivel1},
                                                               {"Nivel2", PerfilCuenta::Nivel2},
                                                               {"Nivel3", PerfilCuenta::Nivel3}};
  for (const auto& [cuenta, perfil] : compartidas)
    SoloEnLaEmpresa(QLatin1String(cuenta), claveIncorporada(QLatin1String(cuenta)), perfil);
  const struct {
    QString usuario, clave;
  } niveles[] = {{cuatro, QStringLiteral("Cl4;--'x")}, {QStringLiteral("Nivel0"), claveIncorporada(QStringLiteral("Nivel0"))}};
  for (const auto& n : niveles) {
    const auto leer = [&](const char* columnas) {
      return ComoUsuario(*server_, n.usuario, n.clave, QStringLiteral("SELECT %1 FROM `%2`.usuarios").arg(QLatin1String(columnas), db_->name()));
    };
    EXPECT_TRUE(leer("IdUsuario, Nivel").ok) << n.usuario.toStdString();
    EXPECT_FALSE(leer("Password").ok) << n.usuario.toStdString();
  }
  // A user of levels 0 to 3 works through the shared account: no account of its own.
  EXPECT_TRUE(raiz_->rows(QStringLiteral("SELECT User FROM mysql.user WHERE User = %1").arg(ValorSQL("n2" + sufijo_))).isEmpty());
}

TEST_F(CuentasProcedimientos, TheGuestCanNeitherCreateADatabaseNorReadAnotherCompany) {
  const QString invitado = QStringLiteral("Invitado");
  const QString clave = claveIncorporada(invitado);
  otra_ = QStringLiteral("zbt_otra_") + sufijo_;
  ASSERT_TRUE(raiz_->exec(QStringLiteral("CREATE DATABASE `%1`").arg(otra_)));
  ASSERT_TRUE(raiz_->exec(QStringLiteral("CREATE TABLE `%1`.usuarios (IdUsuario VARCHAR(20))").arg(otra_)));
  // What the old repair made of the guest: every privilege on the server.
  // The guest as the program ships it (whatever an earlier test on this
  // server left of it), with every privilege on the server.
  ASSERT_TRUE(raiz_->exec(QStringLiteral("CREATE USER IF NOT EXISTS 'Invitado'@'%' IDENTIFIED BY %1").arg(ValorSQL(clave))));
  ASSERT_TRUE(raiz_->exec(QStringLiteral("ALTER USER 'Invitado'@'%' IDENTIFIED BY %1 ACCOUNT UNLOCK").arg(ValorSQL(clave))));
  ASSERT_TRUE(raiz_->exec(QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO 'Invitado'@'%' WITH GRANT OPTION")));
  const auto como = [&](const QString& sql) { return ComoUsuario(*server_, invitado, clave, sql); };
  const auto cuentas = [&] {
    return raiz_->rows(QStringLiteral("SELECT CONCAT_WS('@', User, Host) FROM mysql.user WHERE User IN ('Invitado', '')"))
        .join(QStringLiteral(", "))
        .toStdString();
  };
  // The refusals below only count if the guest can sign in at all.
  {
    const Cliente antes = como(QStringLiteral("SELECT 1"));
    ASSERT_TRUE(antes.ok) << antes.salida.toStdString() << " accounts: " << cuentas();
  }
  // The installation gives Admin its password: none ships with the program.
  zbt::settings::SaveSetting(kAplicacionAjustes, QStringLiteral("CuentasServidor"), QStringLiteral("Admin"),
                             QStringLiteral("Adm1n ") + sufijo_);
  const QString raizAntes = Permisos(QStringLiteral("root"));
  ASSERT_FALSE(raizAntes.isEmpty());
  Correr(QStringLiteral("12_001"), QStringLiteral("Proceso terminado exitosamente\r\nEstos cambios seran efectivos en el proximo "
                                                  "inicio de Sesion "));
  {
    const Cliente despues = como(QStringLiteral("SELECT 1"));
    ASSERT_TRUE(despues.ok) << despues.salida.toStdString() << " accounts: " << cuentas();
  }
  EXPECT_FALSE(como(QStringLiteral("CREATE DATABASE `%1x`").arg(otra_)).ok);
  raiz_->exec(QStringLiteral("DROP DATABASE IF EXISTS `%1x`").arg(otra_));
  EXPECT_FALSE(como(QStringLiteral("SELECT * FROM `%1`.usuarios").arg(otra_)).ok);
  EXPECT_FALSE(como(QStringLiteral("SELECT * FROM `%1`.productos").arg(db_->name())).ok);
  // What the login needs stays, and root is left as it was.
  const Cliente ingreso = como(QStringLiteral("CALL `%1`.ingreso_usuarios('x', PASSWORD('x'))").arg(db_->name()));
  EXPECT_TRUE(ingreso.ok) << ingreso.salida.toStdString();
  EXPECT_EQ(Permisos(QStringLiteral("root")), raizAntes);
  // Admin administers this company, and nothing server-wide but accounts.
  const QString admin = Permisos(QStringLiteral("Admin"));
  EXPECT_TRUE(admin.contains(QStringLiteral("ALL PRIVILEGES ON `%1`.*").arg(db_->name()))) << admin.toStdString();
  EXPECT_FALSE(admin.contains(QLatin1String("ALL PRIVILEGES ON *.*"))) << admin.toStdString();
}

// A shared account tries, through the mariadb client, to make a program
// user an administrator: the server refuses, and "12_010" then gives the
// user, and the name it planted, nothing on the server.
TEST_F(CuentasProcedimientos, UnaCuentaCompartidaNoHaceAdministradoresAntesDeLaReparacion) {
  const QString victima = Usuario(QStringLiteral("v1"), 1, QStringLiteral("v1"));
  const QString plantado = QStringLiteral("zpl") + sufijo_;
  creados_ << plantado;
  Correr(QStringLiteral("12_010"), QString());
  const QString nivel1 = QStringLiteral("Nivel1"), clave = claveIncorporada(nivel1);
  for (const QString& sql :
       {QStringLiteral("UPDATE `%1`.usuarios SET Nivel = 5 WHERE IdUsuario = %2").arg(db_->name(), ValorSQL(victima)),
        QStringLiteral("INSERT INTO `%1`.usuarios (IdUsuario, Nombre, Password, Nivel) VALUES (%2, 'x', PASSWORD('p'), 5)")
            .arg(db_->name(), ValorSQL(plantado))}) {
    const Cliente c = ComoUsuario(*server_, nivel1, clave, sql);
    EXPECT_FALSE(c.ok) << sql.toStdString();
    EXPECT_TRUE(c.salida.contains(QStringLiteral("Solo un usuario de nivel 5"))) << c.salida.toStdString();
  }
  Correr(QStringLiteral("12_010"), QString());
  EXPECT_TRUE(Permisos(victima).isEmpty()) << Permisos(victima).toStdString();
  EXPECT_TRUE(Permisos(plantado).isEmpty()) << Permisos(plantado).toStdString();
  EXPECT_EQ(Valor(QStringLiteral("SELECT Nivel FROM usuarios WHERE IdUsuario = %1").arg(ValorSQL(victima))), QStringLiteral("1"));
}

}  // namespace
