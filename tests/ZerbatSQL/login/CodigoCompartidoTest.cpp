// What the accounts whose passwords ship with the program (the shared ones
// of levels 0 to 3) and a level-4 account can write never runs in an
// administrator's session: with the mariadb client in hand they make, alter
// and drop no company routine or view (an older company's rights are taken
// back by the next privileged login), write none of the rows whose SQL the
// program runs, and deactivate no administrator; a company whose login
// routines were replaced earlier with ones that run with their caller's
// rights is repaired before root's or the manager's login calls them.
#include <QRegularExpression>

#include "ClienteMariaDB.h"
#include "PruebaIngreso.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "libs/ZbtAdoDB/Comillas.h"

using zbt::ado::IdentificadorSQL;
using zbt::ado::ValorSQL;

namespace {

const QString kGuardiaSentencias =
    QStringLiteral("Solo un usuario de nivel 4 o 5 puede escribir las definiciones y sentencias que el programa ejecuta");
const QString kGuardiaUsuarios = QStringLiteral("Solo un usuario de nivel 5 puede crear, subir, borrar, desactivar o cambiar la clave");

// The built-in accounts are server-wide: the second server of the pair.
class CodigoCompartido : public PruebaIngreso {
 protected:
  const char* prefijoServidor() const override { return "ZBT_DB2"; }

  // The password the program logs in with: the built-in one, or the demo
  // user's (the name in lower case).
  static QString Clave(const QString& cuenta) {
    const QString incorporada = claveIncorporada(cuenta);
    return incorporada.isEmpty() ? cuenta.toLower() : incorporada;
  }
  // The statements (one a line, each ending with ";") run by the mariadb
  // client as that account on the company; force: on past each error. The
  // error output, empty when all ran.
  QString Cliente(const QString& cuenta, const QString& sql, bool force = false) {
    zbt::test::ServerConfig s = *server_;
    s.user = cuenta;
    s.password = Clave(cuenta);
    zbt::test::FlujosHerramienta f;
    f.entrada = sql.toUtf8();
    QStringList opciones{db_->name()};
    if (force) opciones.prepend(QStringLiteral("--force"));
    const auto r = zbt::test::correrHerramienta(s, QStringLiteral("mariadb"), opciones, f);
    return r.ok && !force ? QString() : r.error;  // forced on, the client may end well after errors
  }
  QString Uno(const QString& sql) { return sql_->scalar(sql).value_or(QStringLiteral("<null>")); }
  // The routine's definer and security, as the catalogue has them.
  QString Rutina(const QString& nombre) {
    return Uno(QStringLiteral("SELECT CONCAT(DEFINER, ' ', SECURITY_TYPE) FROM information_schema.ROUTINES WHERE "
                              "ROUTINE_SCHEMA = DATABASE() AND ROUTINE_NAME = %1")
                   .arg(ValorSQL(nombre)));
  }
  QString DelPrograma() const { return kPropietarioObjetos + QStringLiteral(" DEFINER"); }
  bool ExisteBase(const QString& base) {
    return Uno(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = %1").arg(ValorSQL(base))) !=
           QStringLiteral("0");
  }
  // The login routine replaced the way a level account could before: made
  // by another account, running with its caller's rights, its first
  // statement the payload (a database made, which needs the caller's
  // server-wide rights; a refusal is passed over so that the routine still
  // does its work), then the program's own statements.
  void Plantar(const QString& rutina, const QString& base) {
    QStringList sentencias;
    for (const auto& s : SentenciasObjetos({rutina}, true)) {
      QString texto = s.texto;
      texto.replace(QStringLiteral("DEFINER=`%1`").arg(kPropietarioObjetos), QStringLiteral("DEFINER=`Nivel3`@`%`"));
      texto.replace(QRegularExpression(QStringLiteral("SQL SECURITY DEFINER\\s+BEGIN")),
                    QStringLiteral("SQL SECURITY INVOKER\nBEGIN\n  BEGIN\n    DECLARE CONTINUE HANDLER FOR SQLEXCEPTION BEGIN "
                                   "END;\n    CREATE DATABASE %1;\n  END;")
                        .arg(IdentificadorSQL(base)));
      sentencias << texto;
    }
    ASSERT_EQ(sentencias.size(), 2);
    for (const QString& s : sentencias) ASSERT_TRUE(sql_->exec(s)) << s.toStdString() << "\n" << sql_->error().toStdString();
    ASSERT_EQ(Rutina(rutina), QStringLiteral("Nivel3@% INVOKER"));
  }
  void IngresaBien(const QString& usuario, const QString& clave) {
    dialogos().reset();
    Ingresar(usuario, clave);
    EXPECT_TRUE(ventana_->Ok) << usuario.toStdString() << ": " << Textos().join(" | ").toStdString();
  }
};

}  // namespace

// An older company's level accounts held the rights to make and replace
// routines and views; root's login takes them back (and what the server gave
// an account on a routine it made), after which neither the shared account
// of level 3 nor a level-4 account makes, alters or drops any.
TEST_F(CodigoCompartido, NingunaCuentaDeNivelHaceNiCambiaRutinasNiVistas) {
  const QString base = IdentificadorSQL(db_->name());
  for (const char* cuenta : {"Nivel3", "CONTADOR"})
    for (const QString& s : {QStringLiteral("GRANT CREATE ROUTINE, ALTER ROUTINE, CREATE VIEW ON %1.* TO '%2'@'%'"),
                             QStringLiteral("GRANT EXECUTE, ALTER ROUTINE ON PROCEDURE %1.ingreso_registrar_sesion TO '%2'@'%'")})
      ASSERT_TRUE(sql_->exec(s.arg(base, QLatin1String(cuenta)))) << sql_->error().toStdString();
  IngresaBien(QStringLiteral("root"), server_->password);

  const char* const intentos[] = {
      "DROP PROCEDURE ingreso_registrar_sesion",
      "ALTER PROCEDURE ingreso_registrar_sesion SQL SECURITY INVOKER",
      "CREATE PROCEDURE zc_plantada() SQL SECURITY INVOKER SELECT 1",
      "CREATE FUNCTION zc_plantada() RETURNS INT RETURN 1",
      "CREATE VIEW zc_vista AS SELECT 1 x",
      "CREATE SQL SECURITY INVOKER VIEW zc_cuentas AS SELECT User, Host FROM mysql.user",
  };
  for (const char* cuenta : {"Nivel3", "CONTADOR"})
    for (const char* sql : intentos) {
      SCOPED_TRACE(std::string(cuenta) + ": " + sql);
      EXPECT_FALSE(Cliente(QLatin1String(cuenta), QLatin1String(sql)).isEmpty());
    }
  EXPECT_EQ(Rutina(QStringLiteral("ingreso_registrar_sesion")), DelPrograma());
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME LIKE 'zc%'") +
                Uno("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_NAME "
                    "LIKE 'zc%'"),
            QStringLiteral("00"));
  const QString derechos = sql_->rows("SHOW GRANTS FOR 'Nivel3'@'%'").join("\n");
  EXPECT_FALSE(derechos.contains("ROUTINE") || derechos.contains("CREATE VIEW")) << derechos.toStdString();
}

// root replaced the login's two routines with ones of another account that
// run with their caller's rights (what a level account could do before).
// root's login makes them the program's own before it calls either, so the
// payload never runs; planted again, the manager's login (level 5) does the
// same before it records its session; the other users log in as before.
TEST_F(CodigoCompartido, LasRutinasPlantadasSeReparanAntesDeQueLasLlameUnAdministrador) {
  const QString carga = QStringLiteral("zc_carga_") + db_->name().right(8);
  sql_->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(IdentificadorSQL(carga)));
  ASSERT_NO_FATAL_FAILURE(Plantar(QStringLiteral("ingreso_usuarios"), carga));
  ASSERT_NO_FATAL_FAILURE(Plantar(QStringLiteral("ingreso_registrar_sesion"), carga));
  IngresaBien(QStringLiteral("root"), server_->password);
  EXPECT_FALSE(ExisteBase(carga)) << "root ran the payload";
  for (const char* rutina : {"ingreso_usuarios", "ingreso_registrar_sesion"})
    EXPECT_EQ(Rutina(QLatin1String(rutina)), DelPrograma()) << rutina;

  ASSERT_NO_FATAL_FAILURE(Plantar(QStringLiteral("ingreso_registrar_sesion"), carga));
  IngresaBien(QStringLiteral("GERENTE"), QStringLiteral("gerente"));
  EXPECT_FALSE(ExisteBase(carga)) << "the manager ran the payload";
  EXPECT_EQ(Rutina(QStringLiteral("ingreso_registrar_sesion")), DelPrograma());
  IngresaBien(QStringLiteral("VENDEDOR"), QStringLiteral("vendedor"));
  sql_->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(IdentificadorSQL(carga)));
}

// Where the routines cannot be made the program's own, the login says why
// and calls none: the level-4 user waits for an administrator; a manager
// whose account lost the company's owner (an older one) is told what the
// server refused. root's login then repairs them and both log in.
TEST_F(CodigoCompartido, SinRepararLasRutinasElIngresoLoDiceYNoLasLlama) {
  const QString carga = QStringLiteral("zc_carga_") + db_->name().right(8);
  sql_->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(IdentificadorSQL(carga)));
  ASSERT_NO_FATAL_FAILURE(Plantar(QStringLiteral("ingreso_registrar_sesion"), carga));
  ASSERT_TRUE(sql_->exec(QStringLiteral("REVOKE %1 FROM 'GERENTE'@'%'").arg(IdentificadorSQL(kPropietarioObjetos))))
      << sql_->error().toStdString();
  const struct {
    const char* usuario;
    const char* dice;
  } casos[] = {{"CONTADOR", "Un administrador (root, Admin o un usuario de nivel 5) debe ingresar para repararlas"},
               {"GERENTE", "El ingreso se detiene sin ejecutar ninguna rutina de la empresa."}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.usuario);
    dialogos().reset();
    dialogos().answer(zbt::ui::Answer::Ok, QString::fromUtf8(k.dice));
    Ingresar(QLatin1String(k.usuario), QString::fromLatin1(k.usuario).toLower());
    EXPECT_FALSE(ventana_->Ok);
    EXPECT_TRUE(Textos().join(" | ").contains("ingreso_registrar_sesion")) << Textos().join(" | ").toStdString();
    if (QLatin1String(k.usuario) == QLatin1String("GERENTE"))
      EXPECT_TRUE(Textos().join(" | ").contains(kPropietarioObjetos)) << Textos().join(" | ").toStdString();
    EXPECT_FALSE(dialogos().pending());
  }
  EXPECT_FALSE(ExisteBase(carga)) << "a payload ran";
  EXPECT_EQ(Rutina(QStringLiteral("ingreso_registrar_sesion")), QStringLiteral("Nivel3@% INVOKER"));
  IngresaBien(QStringLiteral("root"), server_->password);
  IngresaBien(QStringLiteral("CONTADOR"), QStringLiteral("contador"));
  IngresaBien(QStringLiteral("GERENTE"), QStringLiteral("gerente"));
  EXPECT_FALSE(ExisteBase(carga)) << "a payload ran";
}

// A level-1 account deactivates no user of level 4 or 5, root included
// (an inactive user cannot log in); those of the lower levels it still does.
TEST_F(CodigoCompartido, UnaCuentaDeNivelNoDesactivaAdministradores) {
  const QString error =
      Cliente(QStringLiteral("Nivel1"), QStringLiteral("UPDATE usuarios SET Activo = 0 WHERE IdUsuario IN ('root', 'GERENTE')"));
  EXPECT_TRUE(error.contains(kGuardiaUsuarios)) << error.toStdString();
  EXPECT_EQ(sql_->rows("SELECT IdUsuario, IFNULL(Activo, -1) FROM usuarios WHERE IdUsuario IN ('root', 'GERENTE') ORDER BY 1"),
            (QStringList{"GERENTE|-1", "root|-1"}));
  EXPECT_EQ(Cliente(QStringLiteral("Nivel1"), QStringLiteral("UPDATE usuarios SET Activo = 0 WHERE IdUsuario = 'AUXILIAR'; "
                                                             "UPDATE usuarios SET Activo = -1 WHERE IdUsuario = 'AUXILIAR'")),
            QString());
  IngresaBien(QStringLiteral("root"), server_->password);
  IngresaBien(QStringLiteral("GERENTE"), QStringLiteral("gerente"));
}

// Every row whose SQL the program runs: the shared accounts write none, in any form their rights allow, nor reshape the table
// with a column whose default would carry a statement; the personal
// accounts of levels 4 and 5 write them.
TEST_F(CodigoCompartido, SoloLasCuentasPropiasEscribenLasSentencias) {
  const QStringList tablas = TablasConSentencias();
  // One row at least in each, written by root.
  for (const QString& t : tablas) ASSERT_TRUE(sql_->exec(QStringLiteral("INSERT IGNORE INTO %1 () VALUES ()").arg(t)));
  const auto sumas = [&] {
    QStringList s;
    for (const QString& t : tablas) s << sql_->rows(QStringLiteral("CHECKSUM TABLE %1").arg(t));
    return s;
  };
  const auto primera = [&](const QString& t) {
    return Uno(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                              "TABLE_NAME = %1 ORDER BY ORDINAL_POSITION LIMIT 1")
                   .arg(ValorSQL(t)));
  };
  QStringList escrituras, cambios;
  for (const QString& t : tablas) {
    const QString c = primera(t);
    escrituras << QStringLiteral("INSERT INTO %1 () VALUES ()").arg(t)
               << QStringLiteral("UPDATE %1 SET %2 = %2 LIMIT 1").arg(t, c) << QStringLiteral("DELETE FROM %1 LIMIT 1").arg(t)
               << QStringLiteral("REPLACE INTO %1 SELECT * FROM %1 LIMIT 1").arg(t)
               << QStringLiteral("INSERT INTO %1 SELECT * FROM %1 LIMIT 1 ON DUPLICATE KEY UPDATE %2 = VALUES(%2)").arg(t, c);
    cambios << QStringLiteral("ALTER TABLE %1 ADD COLUMN zc_sql varchar(40) DEFAULT 'DROP DATABASE x'").arg(t);
  }
  const QStringList antes = sumas();
  for (const char* cuenta : {"Nivel0", "Nivel1", "Nivel2", "Nivel3"}) {
    SCOPED_TRACE(cuenta);
    const QStringList todas = escrituras + cambios;
    const QString error = Cliente(QLatin1String(cuenta), todas.join(QStringLiteral(";\n")) + u';', true);
    // Their rights write none of these tables; the guard stays behind them.
    EXPECT_EQ(error.count(QStringLiteral("ERROR ")), todas.size()) << error.toStdString();
    EXPECT_EQ(sumas(), antes);
  }
  // A write right on them left to a shared account (a grant by hand, an
  // older version's) still meets the guard on every row.
  for (const QString& t : tablas) {
    SCOPED_TRACE(t.toStdString());
    const QString cuenta = QStringLiteral("'Nivel1'@'%'");
    ASSERT_TRUE(sql_->exec(QStringLiteral("GRANT INSERT, UPDATE, DELETE ON %1 TO %2").arg(t, cuenta)));
    const QString error = Cliente(QStringLiteral("Nivel1"),
                                  QStringLiteral("INSERT INTO %1 () VALUES ();\nUPDATE %1 SET %2 = %2 LIMIT 1;\nDELETE FROM %1 LIMIT 1;")
                                      .arg(t, primera(t)),
                                  true);
    EXPECT_EQ(error.count(kGuardiaSentencias), 3) << error.toStdString();
    ASSERT_TRUE(sql_->exec(QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON %1 FROM %2").arg(t, cuenta)));
  }
  EXPECT_EQ(sumas(), antes);
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND COLUMN_NAME = 'zc_sql'"),
            QStringLiteral("0"));
  for (const char* cuenta : {"CONTADOR", "GERENTE"}) {
    SCOPED_TRACE(cuenta);
    QStringList propias;
    for (const QString& t : tablas)
      propias << QStringLiteral("UPDATE %1 SET %2 = %2 LIMIT 1").arg(t, primera(t))
              << QStringLiteral("REPLACE INTO %1 SELECT * FROM %1 LIMIT 1").arg(t);
    EXPECT_EQ(Cliente(QLatin1String(cuenta), propias.join(QStringLiteral(";\n")) + u';'), QString());
  }
}
