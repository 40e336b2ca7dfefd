// A root login makes sure of the six built-in accounts: a level account whose
// password was changed is put back, each account logs in with the program's
// password and can do what its level allows, and the guest reads no digest;
// the level-5 user's own account gets its server-wide rights. The built-in
// administrator Admin has no password of the program's: it is made only with
// the one the installation sets, and an existing one keeps its own. A
// company whose objects an earlier restore left to an account dropped since
// works again after the next privileged login.
#include "ClienteMariaDB.h"
#include "PruebaIngreso.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/settings/UserSettings.h"

// The built-in accounts are server-wide: breaking one on the shared server would
// fail the level logins of every suite running meanwhile.
class PruebaIngresoCuentas : public PruebaIngreso {
 protected:
  const char* prefijoServidor() const override { return "ZBT_DB2"; }
  // The password the installation gives Admin (the per-user settings).
  static void ClaveAdmin(const QString& clave) {
    zbt::settings::SaveSetting(kAplicacionAjustes, QStringLiteral("CuentasServidor"), QStringLiteral("Admin"), clave);
  }
  // Whether the mariadb client logs in with that account and password.
  bool EntraConCliente(const QString& cuenta, const QString& clave) {
    zbt::test::ServerConfig s = *server_;
    s.user = cuenta;
    s.password = clave;
    return zbt::test::correrHerramienta(s, "mariadb", {"--batch", "-e", "SELECT 1"}).ok;
  }
  bool HayAdmin() { return sql_->scalar("SELECT COUNT(*) FROM mysql.user WHERE User = 'Admin'") != QStringLiteral("0"); }
};

TEST_F(PruebaIngresoCuentas, ElIngresoDeRootCreaYReparaLasCuentasIncorporadas) {
  // The installation sets the administrator's password.
  ASSERT_TRUE(sql_->exec("DROP USER IF EXISTS 'Admin'@'%'"));
  ClaveAdmin(QStringLiteral("Adm1n de la instalacion"));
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
  } casos[] = {{"Admin", true}, {"Nivel0", false}, {"Nivel1", false}, {"Nivel2", false}, {"Nivel3", false}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.cuenta);
    zbt::test::ServerConfig s = *server_;
    s.user = QString::fromLatin1(k.cuenta);
    s.password = claveIncorporada(s.user);
    zbt::test::TestConnection c(s, db_->name());
    ASSERT_TRUE(c.ok()) << c.error().toStdString();
    EXPECT_TRUE(c.exec("SELECT COUNT(*) FROM productos"));
    // The general parameters steer every session: only an own password writes them.
    EXPECT_EQ(c.attempt("UPDATE parametros SET Valor = Valor WHERE Variable = 'TDTQ'"), k.actualiza);
  }
  // The mariadb client logs in as each account with the program's password;
  // the guest only reaches the login's routine.
  for (const char* cuenta : {"Invitado", "Admin", "Nivel0", "Nivel1", "Nivel2", "Nivel3"}) {
    SCOPED_TRACE(cuenta);
    zbt::test::ServerConfig s = *server_;
    s.user = QString::fromLatin1(cuenta);
    s.password = claveIncorporada(s.user);
    const auto r = zbt::test::correrHerramienta(s, "mariadb", {"--batch", "--skip-column-names", "-e", "SELECT CURRENT_USER()"});
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.salida).trimmed(), s.user + "@%");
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

// No password that ships with the program opens the built-in administrator:
// a server with no Admin, whose installation sets it no password, has none
// after root logs in; once the installation sets one, root's login makes it
// with that password; an Admin the server has keeps its own password, the
// installation's settings or not, and its administrator's rights.
TEST_F(PruebaIngresoCuentas, AdminSoloConLaClaveDeLaInstalacion) {
  ASSERT_TRUE(sql_->exec("DROP USER IF EXISTS 'Admin'@'%'"));
  ClaveAdmin(QString());
  Ingresar("root", server_->password);
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  EXPECT_FALSE(HayAdmin());
  for (const char* clave : {"355", ""}) EXPECT_FALSE(EntraConCliente("Admin", QLatin1String(clave))) << clave;

  ClaveAdmin(QStringLiteral("Otra;Clave'7"));
  Ingresar("root", server_->password);
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(EntraConCliente("Admin", QStringLiteral("Otra;Clave'7")));
  EXPECT_FALSE(EntraConCliente("Admin", QStringLiteral("355")));

  // Its own password, the settings emptied again: kept, with its rights.
  ASSERT_TRUE(sql_->exec("ALTER USER 'Admin'@'%' IDENTIFIED BY 'la suya'"));
  ASSERT_TRUE(sql_->exec("REVOKE ALL PRIVILEGES ON *.* FROM 'Admin'@'%'"));
  ClaveAdmin(QString());
  Ingresar("root", server_->password);
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(EntraConCliente("Admin", QStringLiteral("la suya")));
  const QString permisos = sql_->rows("SHOW GRANTS FOR 'Admin'@'%'").join("\n");
  EXPECT_TRUE(permisos.contains(QStringLiteral("ALL PRIVILEGES ON `%1`.*").arg(db_->name()))) << permisos.toStdString();
  EXPECT_TRUE(permisos.contains("CREATE USER")) << permisos.toStdString();
}

// A company restored by an earlier version: its views, routines and
// triggers were made by the manager who restored it, whose account has been
// dropped since. Nothing that runs them works (no document number, no
// trigger, no view, no login below level 4) until root's next login makes
// them again from the program's text with the company's owner, the guest's
// right on the login's list with them; views of the company's own stay
// as they are.
TEST_F(PruebaIngresoCuentas, LaEmpresaRestauradaALaAntiguaSeReparaEnElIngresoPrivilegiado) {
  const QString viejo = QStringLiteral("zviejo") + db_->name().right(5);
  for (const QString& s : {QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'v'"),
                           QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO '%1'@'%' WITH GRANT OPTION")})
    ASSERT_TRUE(sql_->exec(s.arg(viejo))) << sql_->error().toStdString();
  zbt::test::ServerConfig s = *server_;
  s.user = viejo;
  s.password = QStringLiteral("v");
  {
    // The restore of an earlier version: every object the account's own.
    zbt::test::TestConnection como(s, db_->name());
    ASSERT_TRUE(como.ok()) << como.error().toStdString();
    ASSERT_TRUE(como.exec(QStringLiteral("SET SESSION sql_mode = '%1'").arg(QLatin1String(zbt::ado::kModoSesion))));
    for (const auto& o : SentenciasObjetosDeClase({"VIEW", "PROCEDURE", "FUNCTION", "TRIGGER"}, false))
      ASSERT_TRUE(como.exec(o.texto)) << o.texto.toStdString() << "\n" << como.error().toStdString();
    ASSERT_TRUE(como.exec("CREATE VIEW zv_propia AS SELECT IdUsuario FROM usuarios"));
    ASSERT_TRUE(como.exec(QStringLiteral("GRANT EXECUTE ON PROCEDURE `%1`.ingreso_usuarios TO 'Invitado'@'%'").arg(db_->name())));
  }
  ASSERT_TRUE(sql_->exec(QStringLiteral("DROP USER '%1'@'%'").arg(viejo)));
  const auto nivel1 = [this] {
    zbt::test::ServerConfig n = *server_;
    n.user = QStringLiteral("Nivel1");
    n.password = claveIncorporada(n.user);
    return n;
  }();
  const auto funciona = [&](bool esperado) {
    zbt::test::TestConnection c(nivel1, db_->name());
    ASSERT_TRUE(c.ok()) << c.error().toStdString();
    EXPECT_EQ(c.attemptScalar("SELECT fnnuevoidtd('II', -1)").has_value(), esperado) << c.error().toStdString();
    EXPECT_EQ(c.attempt("UPDATE puc SET Codigo = Codigo ORDER BY Codigo LIMIT 1"), esperado) << c.error().toStdString();
    EXPECT_EQ(c.attempt("UPDATE usuarios SET Nombre = Nombre WHERE IdUsuario = 'VENDEDOR'"), esperado)
        << c.error().toStdString();
    EXPECT_EQ(c.attempt("SELECT COUNT(*) FROM v_clientes"), esperado) << c.error().toStdString();
  };
  funciona(false);
  dialogos().answer(zbt::ui::Answer::Ok, QString::fromUtf8("es de una versión anterior del programa"));
  Ingresar("VENDEDOR", "vendedor");
  EXPECT_FALSE(ventana_->Ok);
  dialogos().reset();
  finPrograma_ = 0;

  Ingresar("root", server_->password);
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  funciona(true);
  EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DEFINER d FROM information_schema.VIEWS WHERE TABLE_SCHEMA = "
                                        "DATABASE() AND TABLE_NAME <> 'zv_propia' UNION ALL SELECT DEFINER FROM "
                                        "information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() UNION ALL SELECT DEFINER "
                                        "FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()) o WHERE "
                                        "TRIM(TRAILING '@' FROM o.d) <> %1")
                             .arg(zbt::ado::ValorSQL(kPropietarioObjetos))),
            QStringLiteral("0"));
  EXPECT_EQ(sql_->scalar("SELECT DEFINER FROM information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = "
                         "'zv_propia'"),
            viejo + QStringLiteral("@%"));
  EXPECT_TRUE(sql_->rows("SHOW GRANTS FOR 'Invitado'@'%'").join("\n").contains("ingreso_usuarios"));

  // The users of levels 0 to 3 log in again, through the guest's list.
  dialogos().reset();
  FrmMenu otra;
  otra.Hoy = ventana_->Hoy;
  otra.show();
  otra.txtUserName()->setText("VENDEDOR");
  otra.txtPassword()->setText("vendedor");
  QTest::keyClick(otra.txtPassword(), Qt::Key_Return);
  EXPECT_TRUE(otra.Ok) << Textos().join(" | ").toStdString();
}
