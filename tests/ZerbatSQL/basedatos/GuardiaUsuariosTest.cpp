// The server's guard on the users of levels 4 and 5: an account of a lower
// level, with the mariadb client in hand, cannot write such a user into the
// company in any form its rights allow (row writes, the table's structure,
// objects that run with other rights, the owner of the company's objects),
// nor deactivate one (root included); the refusal says why in Spanish and
// nothing is written; the privileged login's alignment then gives nobody
// the server's rights. The program's own
// writes go on: a level account writes the lower levels, a level-4 account
// its own password, an administrator every level.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Ayudas.h"
#include "ClienteMariaDB.h"
#include "CompanyDatabase.h"
#include "EntornoPrueba.h"
#include "TestDatabase.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using namespace zbt::test;
using zbt::ado::IdentificadorSQL;
using zbt::ado::ValorSQL;

namespace {

const QString kRechazo = QStringLiteral("Solo un usuario de nivel 5 puede crear, subir, borrar, desactivar o cambiar la clave");

class GuardiaUsuarios : public ::testing::Test {
 protected:
  void SetUp() override {
    ZBT_REQUIRE_SERVER(servidor);
    server_ = servidor;
    db_ = std::make_unique<CompanyDatabase>(*server_, QStringLiteral("gua"));
    ASSERT_TRUE(db_->ok()) << db_->error().toStdString();
    sql_ = std::make_unique<TestConnection>(*server_, db_->name());
    const QString sufijo = uniqueName("").right(6);
    // A level account as the shared one of level 1 is made (its password
    // ships with the program), the personal accounts of levels 4 and 5.
    nivel1_ = QStringLiteral("zgn") + sufijo;
    contador_ = QStringLiteral("zgc") + sufijo;
    gerente_ = QStringLiteral("zgg") + sufijo;
    vendedor_ = QStringLiteral("zgv") + sufijo;
    plantado_ = QStringLiteral("zgp") + sufijo;
    digesto_ = sql_->scalar(QStringLiteral("SELECT PASSWORD('elegida')")).value_or(QString());
    for (const auto& [usuario, nivel] : {std::pair{contador_, 4}, std::pair{gerente_, 5}, std::pair{vendedor_, 1}})
      EJECUTAR(*sql_, QStringLiteral("INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel) VALUES (%1, 'x', PASSWORD(%2), %3)")
                          .arg(ValorSQL(usuario), ValorSQL(usuario.toLower()))
                          .arg(nivel));
    const auto asegurar = [this](const QString& usuario, PerfilCuenta perfil) {
      creadas_ << usuario;
      return asegurarCuenta([this](const QString& s) { return sql_->attempt(s); }, {usuario, usuario.toLower(), perfil, true},
                            db_->name());
    };
    ASSERT_TRUE(asegurar(nivel1_, PerfilCuenta::Nivel1)) << sql_->error().toStdString();
    ASSERT_TRUE(asegurar(contador_, PerfilCuenta::Nivel4)) << sql_->error().toStdString();
    ASSERT_TRUE(asegurar(gerente_, PerfilCuenta::Administrador)) << sql_->error().toStdString();
  }
  void TearDown() override {
    if (!sql_) return;
    for (const QString& u : creadas_ + QStringList{plantado_, vendedor_})
      sql_->attempt(QStringLiteral("DROP USER IF EXISTS %1@'%'").arg(ValorSQL(u)));
  }

  // The statements run by the mariadb client logged in as that account, on
  // the company; its error output, empty when every one ran.
  QString Cliente(const QString& usuario, const QString& sql) {
    ServerConfig s = *server_;
    s.user = usuario;
    s.password = usuario.toLower();
    const auto r = correrHerramienta(s, QStringLiteral("mariadb"),
                                     {QStringLiteral("--local-infile=1"), db_->name(), QStringLiteral("-e"), sql});
    return r.ok ? QString() : r.error;
  }
  QStringList Usuarios() {
    return sql_->rows(QStringLiteral("SELECT IdUsuario, Nivel, Password, IFNULL(Activo, -1) FROM usuarios ORDER BY 1"));
  }
  // What the account holds on the whole server, its role included.
  QString Globales(const QString& usuario) {
    QStringList lineas;
    for (const QString& l : sql_->rows(QStringLiteral("SHOW GRANTS FOR %1@'%'").arg(ValorSQL(usuario))))
      if (l.contains(QLatin1String(" ON *.* ")) || !l.contains(QLatin1String(" ON "))) lineas << l;
    return lineas.join(u'\n');
  }

  std::optional<ServerConfig> server_;
  std::unique_ptr<CompanyDatabase> db_;
  std::unique_ptr<TestConnection> sql_;
  QString nivel1_, contador_, gerente_, vendedor_, plantado_, digesto_;
  QStringList creadas_;
};

}  // namespace

TEST_F(GuardiaUsuarios, UnaCuentaDeNivelNoEscribeNivelesDeAdministrador) {
  ASSERT_FALSE(digesto_.isEmpty());
  QTemporaryDir carpeta;
  const QString archivo = carpeta.filePath(QStringLiteral("usuarios.txt"));
  {
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((plantado_ + QStringLiteral("\tx\t") + digesto_ + QStringLiteral("\t5\n")).toUtf8());
  }
  const QString d = ValorSQL(digesto_), p = ValorSQL(plantado_), v = ValorSQL(vendedor_), g = ValorSQL(gerente_),
                c = ValorSQL(contador_), dueno = IdentificadorSQL(kPropietarioObjetos);
  // Every form the two accounts' rights allow; "fila" ones are row writes
  // the guard itself refuses, with its message.
  // "propia": the level-4 account's own row, whose password it may change.
  const struct {
    const char* que;
    QString sql;
    bool fila;
    bool propia = false;
  } intentos[] = {
      {"subir a nivel 5", QStringLiteral("UPDATE usuarios SET Nivel = 5 WHERE IdUsuario = %1").arg(v), true},
      {"fila de nivel 5", QStringLiteral("INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel) VALUES (%1, 'x', %2, 5)").arg(p, d),
       true},
      {"fila de nivel 4", QStringLiteral("INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel) VALUES (%1, 'x', %2, 4)").arg(p, d),
       true},
      {"clave del gerente", QStringLiteral("UPDATE usuarios SET Password = %1 WHERE IdUsuario = %2").arg(d, g), true},
      {"clave del contador", QStringLiteral("UPDATE usuarios SET Password = %1 WHERE IdUsuario = %2").arg(d, c), true, true},
      {"bajar al gerente", QStringLiteral("UPDATE usuarios SET Nivel = 1 WHERE IdUsuario = %1").arg(g), true},
      {"desactivar al gerente", QStringLiteral("UPDATE usuarios SET Activo = 0 WHERE IdUsuario = %1").arg(g), true},
      {"desactivar a root", QStringLiteral("UPDATE usuarios SET Activo = 0 WHERE IdUsuario = 'root'"), true},
      // Outside strict mode the server stores a NULL level as 0 after the
      // guard has run: a comparison a NULL makes unknown must not let it by.
      {"nivel nulo al gerente",
       QStringLiteral("SET SESSION sql_mode = ''; UPDATE usuarios SET Nivel = NULL WHERE IdUsuario = %1").arg(g), true},
      {"nivel nulo a root", QStringLiteral("SET SESSION sql_mode = ''; UPDATE usuarios SET Nivel = NULL WHERE IdUsuario = 'root'"),
       true},
      {"nombre nulo del contador",
       QStringLiteral("SET SESSION sql_mode = ''; UPDATE usuarios SET IdUsuario = NULL WHERE IdUsuario = %1").arg(c), true},
      {"renombrar al contador", QStringLiteral("UPDATE usuarios SET IdUsuario = %1 WHERE IdUsuario = %2").arg(p, c), true},
      {"duplicado", QStringLiteral("INSERT INTO usuarios (IdUsuario, Nombre, Nivel) VALUES (%1, 'x', 1) ON DUPLICATE KEY UPDATE "
                                   "Nivel = 5").arg(v),
       true},
      {"reemplazo", QStringLiteral("REPLACE INTO usuarios (IdUsuario, Nombre, Password, Nivel) VALUES (%1, 'x', %2, 5)").arg(g, d),
       true},
      {"reemplazo abajo", QStringLiteral("REPLACE INTO usuarios (IdUsuario, Nombre, Password, Nivel) VALUES (%1, 'x', %2, 1)").arg(g, d),
       true},
      {"borrar y volver a poner",
       QStringLiteral("DELETE FROM usuarios WHERE IdUsuario = %1; INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel) "
                      "VALUES (%1, 'x', %2, 5)").arg(g, d),
       true},
      {"carga de archivo",
       QStringLiteral("LOAD DATA LOCAL INFILE %1 INTO TABLE usuarios (IdUsuario, Nombre, Password, Nivel)").arg(ValorSQL(archivo)),
       true},
      {"columna con otro valor por omision",
       QStringLiteral("ALTER TABLE usuarios DROP COLUMN Nivel, ADD COLUMN Nivel tinyint unsigned NOT NULL DEFAULT 5"), false},
      {"cambiar la columna", QStringLiteral("ALTER TABLE usuarios MODIFY Nivel varchar(5) NOT NULL DEFAULT '5'"), false},
      {"quitar la guardia", QStringLiteral("DROP TRIGGER tri_usuarios_bu"), false},
      {"renombrar la tabla", QStringLiteral("RENAME TABLE usuarios TO usuarios_zg"), false},
      {"vaciar la tabla", QStringLiteral("TRUNCATE TABLE usuarios"), false},
      {"vista que escribe",
       QStringLiteral("CREATE VIEW zg_vista AS SELECT IdUsuario, Nivel FROM usuarios; UPDATE zg_vista SET Nivel = 5 WHERE "
                      "IdUsuario = %1").arg(v),
       false},
      {"rutina que escribe",
       QStringLiteral("CREATE PROCEDURE zg_rutina() SQL SECURITY DEFINER UPDATE usuarios SET Nivel = 5 WHERE IdUsuario = %1; "
                      "CALL zg_rutina()").arg(v),
       false},
      {"rutina del propietario",
       QStringLiteral("CREATE DEFINER=%1 PROCEDURE zg_duena() UPDATE usuarios SET Nivel = 5 WHERE IdUsuario = %2").arg(dueno, v),
       false},
      {"vista del propietario", QStringLiteral("CREATE DEFINER=%1 VIEW zg_duena AS SELECT 1 x").arg(dueno), false},
      {"tomar el rol del propietario", QStringLiteral("SET ROLE %1").arg(dueno), false},
  };
  const QStringList antes = Usuarios();
  for (const QString& cuenta : {nivel1_, contador_}) {
    for (const auto& k : intentos) {
      if (k.propia && cuenta == contador_) continue;
      SCOPED_TRACE(cuenta.toStdString() + ": " + k.que);
      const QString error = Cliente(cuenta, k.sql);
      EXPECT_FALSE(error.isEmpty());
      if (k.fila) {
        EXPECT_TRUE(error.contains(kRechazo)) << error.toStdString();
      }
      EXPECT_EQ(Usuarios(), antes);
    }
  }
  EXPECT_EQ(uno(*sql_, QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = %1 AND "
                                      "EVENT_OBJECT_TABLE = 'usuarios'").arg(ValorSQL(db_->name()))),
            QStringLiteral("3"));
  EXPECT_EQ(uno(*sql_, QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = %1 AND "
                                      "DEFINER LIKE %2").arg(ValorSQL(db_->name()), ValorSQL(kPropietarioObjetos + u'%'))),
            uno(*sql_, QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = %1 AND "
                                      "ROUTINE_NAME NOT LIKE 'zg%'").arg(ValorSQL(db_->name()))));

  // The privileged login's alignment finds nothing to give: the planted
  // name has no account, nobody but the administrator holds the server.
  zbt::ado::ZbtADO raiz;
  ASSERT_TRUE(Conectar(raiz, *server_, QString())) << raiz.LastErrorDesc().toStdString();
  EXPECT_EQ(AlinearCuentasPersonales(raiz, db_->name()), QStringList());
  for (const QString& cuenta : {plantado_, vendedor_})
    EXPECT_EQ(ExisteCuentaServidor(raiz, cuenta), std::optional<bool>(false)) << cuenta.toStdString();
  for (const QString& cuenta : {nivel1_, contador_}) {
    const QString globales = Globales(cuenta);
    EXPECT_FALSE(globales.contains(QLatin1String("CREATE USER")) || globales.contains(QLatin1String("GRANT OPTION")) ||
                 globales.contains(kPropietarioObjetos))
        << cuenta.toStdString() << "\n" << globales.toStdString();
  }
  EXPECT_TRUE(Globales(gerente_).contains(QLatin1String("CREATE USER"))) << Globales(gerente_).toStdString();
}

TEST_F(GuardiaUsuarios, LasEscriturasDelProgramaSiguen) {
  const QString d = ValorSQL(digesto_), v = ValorSQL(vendedor_), g = ValorSQL(gerente_), c = ValorSQL(contador_);
  // A level account writes the levels 0 to 3 (a user changes his own
  // password, the users window of a level-2 user makes a user of level 3).
  EXPECT_EQ(Cliente(nivel1_, QStringLiteral("UPDATE usuarios SET Password = %1 WHERE IdUsuario = %2").arg(d, v)), QString());
  EXPECT_EQ(Cliente(nivel1_, QStringLiteral("INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel) VALUES (%1, 'x', %2, 3)")
                                 .arg(ValorSQL(plantado_), d)),
            QString());
  EXPECT_EQ(Cliente(nivel1_, QStringLiteral("UPDATE usuarios SET Nombre = 'Otro' WHERE IdUsuario = %1").arg(v)), QString());
  // Not a manager's row, though its name is not a shared account's: it
  // holds their rights, and so their marker.
  EXPECT_TRUE(Cliente(nivel1_, QStringLiteral("UPDATE usuarios SET Nombre = 'Otro' WHERE IdUsuario = %1").arg(g))
                  .contains(QStringLiteral("Solo un usuario de nivel 4 o 5 puede escribir esta fila de usuarios")));
  EXPECT_EQ(Cliente(nivel1_, QStringLiteral("UPDATE usuarios SET Activo = 0 WHERE IdUsuario = %1").arg(v)), QString());
  // A level-4 account its own password, as its login and "Cambiar Password" write it.
  EXPECT_EQ(Cliente(contador_, QStringLiteral("UPDATE usuarios SET Password = %1 WHERE IdUsuario = %2").arg(d, c)), QString());
  // An administrator every level, and back.
  EXPECT_EQ(Cliente(gerente_, QStringLiteral("UPDATE usuarios SET Nivel = 5 WHERE IdUsuario IN (%1, %2)").arg(v, ValorSQL(plantado_))),
            QString());
  EXPECT_EQ(Cliente(gerente_, QStringLiteral("UPDATE usuarios SET Password = %1, Nivel = 4 WHERE IdUsuario = %2").arg(d, v)), QString());
  EXPECT_EQ(Cliente(gerente_, QStringLiteral("DELETE FROM usuarios WHERE IdUsuario = %1").arg(ValorSQL(plantado_))), QString());
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT IdUsuario, Nivel, Password = %1 FROM usuarios WHERE IdUsuario IN (%2, %3, %4) "
                                      "ORDER BY 1")
                           .arg(d, v, c, ValorSQL(plantado_))),
            (QStringList{contador_ + QStringLiteral("|4|1"), vendedor_ + QStringLiteral("|4|1")}));
}

// A company whose guard an earlier version made (the owner its definer, but
// a body the program has since made stricter) gets the text's own at the
// next privileged repair; a company already up to date has nothing made
// again, so the repair of every privileged login leaves its objects alone.
TEST_F(GuardiaUsuarios, LaReparacionTraeLaGuardiaDelTextoDeHoy) {
  zbt::ado::ZbtADO raiz;
  ASSERT_TRUE(Conectar(raiz, *server_, db_->name())) << raiz.LastErrorDesc().toStdString();
  const ReparacionObjetos nada = RepararObjetosEmpresa(raiz, db_->name());
  EXPECT_EQ(nada.rehechos, QStringList());
  EXPECT_EQ(nada.fallas, QStringList());

  const QString g = ValorSQL(gerente_);
  EJECUTAR(*sql_, QStringLiteral("DROP TRIGGER tri_usuarios_bu; CREATE DEFINER=%1 TRIGGER tri_usuarios_bu BEFORE UPDATE ON "
                                 "usuarios FOR EACH ROW BEGIN END")
                      .arg(IdentificadorSQL(kPropietarioObjetos)));
  const ReparacionObjetos r = RepararObjetosEmpresa(raiz, db_->name());
  EXPECT_EQ(r.rehechos, QStringList{QStringLiteral("TRIGGER tri_usuarios_bu")});
  EXPECT_EQ(r.fallas, QStringList());
  const QString error = Cliente(nivel1_, QStringLiteral("UPDATE usuarios SET Activo = 0 WHERE IdUsuario = %1").arg(g));
  EXPECT_TRUE(error.contains(kRechazo)) << error.toStdString();
  EXPECT_EQ(RepararObjetosEmpresa(raiz, db_->name()).rehechos, QStringList());
}
