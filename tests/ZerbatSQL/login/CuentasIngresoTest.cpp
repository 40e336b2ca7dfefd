// A root login makes sure of the six built-in accounts: a level account whose
// password was changed is put back, each account logs in with the program's
// password and can do what its level allows, and the guest reads no digest;
// the level-5 user's own account gets its server-wide rights.
#include <QProcess>

#include "Esperar.h"
#include "PruebaIngreso.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"

// The built-in accounts are server-wide: breaking one on the shared server would
// fail the level logins of every suite running meanwhile.
class PruebaIngresoCuentas : public PruebaIngreso {
 protected:
  const char* prefijoServidor() const override { return "ZBT_DB2"; }
};

TEST_F(PruebaIngresoCuentas, ElIngresoDeRootCreaYReparaLasCuentasIncorporadas) {
  ASSERT_TRUE(sql_->exec("ALTER USER 'Nivel2'@'%' IDENTIFIED BY 'estropeada'"));
  ASSERT_TRUE(sql_->exec("GRANT SELECT ON mysql.user TO 'Invitado'@'%'"));
  // The level-5 user's own account as an earlier version left it: nothing beyond the company.
  ASSERT_TRUE(sql_->exec("REVOKE ALL PRIVILEGES ON *.* FROM 'GERENTE'@'%'"));
  Ingresar("root", server_->password);
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  EXPECT_EQ(EnSesion("SUBSTRING_INDEX(CURRENT_USER(), '@', 1)"), "root");
  // The renewal gives level 5 what its restore and year close need, the
  // server-wide rights; level 4 stays within the company.
  for (const auto& [cuenta, crea] : {std::pair{"GERENTE", true}, std::pair{"CONTADOR", false}}) {
    SCOPED_TRACE(cuenta);
    zbt::test::ServerConfig s = *server_;
    s.user = QString::fromLatin1(cuenta);
    s.password = s.user.toLower();
    zbt::test::TestConnection c(s);
    ASSERT_TRUE(c.ok()) << c.error().toStdString();
    const QString base = db_->name() + "_" + s.password;
    EXPECT_EQ(c.attempt(QStringLiteral("CREATE DATABASE `%1`").arg(base)), crea);
    sql_->exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
  }

  const struct {
    const char* cuenta;
    bool actualiza;
  } casos[] = {{"Admin", true}, {"Nivel0", false}, {"Nivel1", true}, {"Nivel2", true}, {"Nivel3", true}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.cuenta);
    zbt::test::ServerConfig s = *server_;
    s.user = QString::fromLatin1(k.cuenta);
    s.password = claveIncorporada(s.user);
    zbt::test::TestConnection c(s, db_->name());
    ASSERT_TRUE(c.ok()) << c.error().toStdString();
    EXPECT_TRUE(c.exec("SELECT COUNT(*) FROM productos"));
    EXPECT_EQ(c.attempt("UPDATE parametros SET Valor = Valor WHERE Variable = 'TDTQ'"), k.actualiza);
  }
  // The mariadb client logs in as each account with the program's password;
  // the guest only reaches the login's routine.
  for (const char* cuenta : {"Invitado", "Admin", "Nivel0", "Nivel1", "Nivel2", "Nivel3"}) {
    SCOPED_TRACE(cuenta);
    QProcess cliente;
    cliente.start("mariadb", {"--no-defaults", "-h" + server_->host, "-P" + QString::number(server_->port),
                              "-u" + QString::fromLatin1(cuenta), "-p" + claveIncorporada(QString::fromLatin1(cuenta)),
                              "--batch", "--skip-column-names", "-e", "SELECT CURRENT_USER()"});
    ASSERT_TRUE(cliente.waitForFinished(zbt::test::kEsperaMs));
    EXPECT_EQ(cliente.exitCode(), 0) << cliente.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(cliente.readAllStandardOutput()).trimmed(), QString::fromLatin1(cuenta) + "@%");
  }
  // The built-in administrator logs in as itself, the support menus stay its own.
  Ingresar("Admin", claveIncorporada("Admin"));
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  EXPECT_EQ(EnSesion("CURRENT_USER()"), "Admin@%");
  const QString invitado = sql_->rows("SHOW GRANTS FOR 'Invitado'@'%'").join("\n");
  EXPECT_FALSE(invitado.contains("mysql")) << invitado.toStdString();
  EXPECT_FALSE(invitado.contains("PROCESS")) << invitado.toStdString();
  EXPECT_TRUE(invitado.contains("ingreso_usuarios")) << invitado.toStdString();
  zbt::test::ServerConfig s = *server_;
  s.user = "Invitado";
  s.password = claveIncorporada("Invitado");
  zbt::test::TestConnection guest(s);
  ASSERT_TRUE(guest.ok()) << guest.error().toStdString();
  EXPECT_FALSE(guest.attempt("SELECT Password FROM mysql.user"));
  EXPECT_FALSE(guest.attempt(QStringLiteral("SELECT Password FROM `%1`.usuarios").arg(db_->name())));
}
