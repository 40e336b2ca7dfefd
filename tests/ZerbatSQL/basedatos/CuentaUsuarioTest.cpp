// The personal account of a saved program user: levels 4 and 5 get it from
// the digest stored in their row, change it and lose it; an account keeps
// what it holds on other databases; built-in names are never touched; every
// failure is told.
#include <gtest/gtest.h>

#include "Ayudas.h"
#include "ClienteMariaDB.h"
#include "CompanyDatabase.h"
#include "EntornoPrueba.h"
#include "TestDatabase.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using namespace zbt::test;
using zbt::ado::ValorSQL;

namespace {

// Whether the mariadb client logs in with that account and password.
bool EntraConCliente(ServerConfig s, const QString& usuario, const QString& clave) {
  s.user = usuario;
  s.password = clave;
  return correrHerramienta(s, QStringLiteral("mariadb"), {QStringLiteral("--protocol=TCP"), QStringLiteral("-e"), QStringLiteral("SELECT 1")})
      .ok;
}

class CuentaUsuario : public ::testing::Test {
 protected:
  void SetUp() override {
    ZBT_REQUIRE_SERVER(servidor);
    server_ = servidor;
    db_ = std::make_unique<CompanyDatabase>(*server_, QStringLiteral("cus"));
    ASSERT_TRUE(db_->ok()) << db_->error().toStdString();
    ASSERT_TRUE(Conectar(ed_, *server_, QString())) << ed_.LastErrorDesc().toStdString();
    sql_ = std::make_unique<TestConnection>(*server_);
    // A name that needs quoting in every statement it enters.
    usuario_ = QStringLiteral("o'k") + uniqueName("").right(6);
  }
  void TearDown() override {
    if (sql_) sql_->exec(QStringLiteral("DROP USER IF EXISTS %1@'%'").arg(ValorSQL(usuario_)));
  }
  // The user's row as the users window commits it.
  void Guardar(int nivel, const QString& clave) {
    ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("REPLACE INTO %1.usuarios (IdUsuario, Password, Nombre, Nivel) VALUES (%2, %3, 'x', %4)")
                                   .arg(zbt::ado::IdentificadorSQL(db_->name()), ValorSQL(usuario_),
                                        clave.isNull() ? QStringLiteral("NULL") : QStringLiteral("PASSWORD(%1)").arg(ValorSQL(clave)))
                                   .arg(nivel)))
        << ed_.LastErrorDesc().toStdString();
  }
  QString Permisos() {
    return sql_->rows(QStringLiteral("SHOW GRANTS FOR %1@'%'").arg(ValorSQL(usuario_))).join(QStringLiteral("\n"));
  }
  // The account's grant on the whole server.
  QString Global() {
    for (const QString& linea : sql_->rows(QStringLiteral("SHOW GRANTS FOR %1@'%'").arg(ValorSQL(usuario_))))
      if (linea.contains(QLatin1String(" ON *.* "))) return linea;
    return {};
  }
  // Whether the account is there, as the server answers.
  bool Existe() { return ExisteCuentaServidor(ed_, usuario_).value(); }

  std::optional<ServerConfig> server_;
  std::unique_ptr<CompanyDatabase> db_;
  std::unique_ptr<TestConnection> sql_;
  zbt::ado::ZbtADO ed_;
  QString usuario_;
};

}  // namespace

TEST_F(CuentaUsuario, LosNiveles4y5ObtienenCambianYPierdenSuCuenta) {
  const QString base = QStringLiteral("`%1`.*").arg(db_->name());
  const QString primera = QStringLiteral("Pr'im\\3ra");
  Guardar(4, primera);
  ResultadoCuenta r = CuentaDeUsuarioGuardado(ed_, usuario_, 4, false, db_->name());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.cambio, CambioCuenta::Creada);
  EXPECT_TRUE(EntraConCliente(*server_, usuario_, primera));
  QString p = Permisos();
  // Level 4: the everyday rights on the company, table by table, nothing to
  // drop, index, grant or administer, nothing anywhere else.
  for (const char* derecho : {"SELECT", "INSERT", "UPDATE", "DELETE", "CREATE TEMPORARY TABLES", "SHOW VIEW", "EXECUTE"})
    EXPECT_TRUE(p.contains(QLatin1String(derecho))) << derecho << "\n" << p.toStdString();
  for (const char* ausente : {"DROP", "REFERENCES", "INDEX", "GRANT OPTION", "RELOAD", "PROCESS", "CREATE USER", "FILE",
                              "SHUTDOWN", "`mysql`"})
    EXPECT_FALSE(p.contains(QLatin1String(ausente))) << ausente << "\n" << p.toStdString();

  // A new password and level 5: the stored digest goes on the account.
  const QString segunda = QStringLiteral("S3gunda;--{X}");
  Guardar(5, segunda);
  r = CuentaDeUsuarioGuardado(ed_, usuario_, 5, true, db_->name());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.cambio, CambioCuenta::Actualizada);
  EXPECT_TRUE(EntraConCliente(*server_, usuario_, segunda));
  EXPECT_FALSE(EntraConCliente(*server_, usuario_, primera));
  p = Permisos();
  EXPECT_TRUE(p.contains(QStringLiteral("GRANT ALL PRIVILEGES ON ") + base)) << p.toStdString();
  EXPECT_TRUE(p.contains(QLatin1String("CREATE USER"))) << p.toStdString();
  // Level 5 works on the whole server: a restore or a new year's database.
  // (Every account has a grant on *.*, USAGE at least: it is that grant's
  // line that must hold the rights.)
  EXPECT_TRUE(Global().contains(QLatin1String("CREATE, DROP"))) << p.toStdString();
  EXPECT_TRUE(Global().contains(QLatin1String("CREATE USER"))) << p.toStdString();

  // Saved again without touching the password: the account keeps its own.
  Guardar(5, QStringLiteral("Tercera"));
  r = CuentaDeUsuarioGuardado(ed_, usuario_, 5, false, db_->name());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_TRUE(EntraConCliente(*server_, usuario_, segunda));

  // Lowered to level 3 while it holds rights on another database: only this
  // company's rights go.
  ScratchDatabase otra(*server_, QStringLiteral("otra"));
  ASSERT_TRUE(otra.ok());
  ASSERT_TRUE(sql_->exec(QStringLiteral("GRANT SELECT, INSERT ON `%1`.* TO %2@'%'").arg(otra.name(), ValorSQL(usuario_))));
  r = CuentaDeUsuarioGuardado(ed_, usuario_, 3, false, db_->name());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.cambio, CambioCuenta::RetiradaEmpresa);
  p = Permisos();
  EXPECT_TRUE(p.contains(QStringLiteral("GRANT SELECT, INSERT ON `%1`.*").arg(otra.name()))) << p.toStdString();
  EXPECT_FALSE(p.contains(base)) << p.toStdString();
  // Nor does it keep the server-wide rights of level 5, which reach this company too.
  for (const char* ausente : {"CREATE USER", "GRANT OPTION", "CREATE, DROP"})
    EXPECT_FALSE(p.contains(QLatin1String(ausente))) << ausente << "\n" << p.toStdString();
  EXPECT_TRUE(EntraConCliente(*server_, usuario_, segunda));

  // Back to level 4 and down to level 0 with nothing elsewhere: dropped.
  ASSERT_TRUE(sql_->exec(QStringLiteral("REVOKE ALL PRIVILEGES ON `%1`.* FROM %2@'%'").arg(otra.name(), ValorSQL(usuario_))));
  ASSERT_TRUE(CuentaDeUsuarioGuardado(ed_, usuario_, 4, false, db_->name()).ok);
  r = CuentaDeUsuarioGuardado(ed_, usuario_, 0, false, db_->name());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.cambio, CambioCuenta::Eliminada);
  EXPECT_FALSE(Existe());
  // A user of levels 0-3 without an account gets none.
  r = CuentaDeUsuarioGuardado(ed_, usuario_, 2, true, db_->name());
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.cambio, CambioCuenta::Ninguno);
  EXPECT_FALSE(Existe());
}

TEST_F(CuentaUsuario, LosNombresIncorporadosNoSeTocanEnNingunaForma) {
  const auto rootAntes = sql_->rows(QStringLiteral("SELECT Host FROM mysql.user WHERE User = 'root' ORDER BY Host"));
  const struct {
    const char* nombre;
    bool reservado;
  } casos[] = {{"root", true},    {"ROOT", true},     {" Root ", true},  {"Admin", true},      {"aDMIN", true},
               {"Nivel1", true},  {"nivel1", true},   {"NIVEL3", true},  {"invitado", true},   {"Nivel0", true},
               {"Nivel10", false}, {"rooter", false}, {"GERENTE", false}, {"Administrador", false}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    EXPECT_EQ(EsCuentaReservada(QLatin1String(k.nombre)), k.reservado);
    if (!k.reservado) continue;
    for (int nivel : {0, 1, 5}) {
      const ResultadoCuenta r = CuentaDeUsuarioGuardado(ed_, QLatin1String(k.nombre), nivel, true, db_->name());
      EXPECT_TRUE(r.ok);
      EXPECT_EQ(r.cambio, CambioCuenta::Reservada);
    }
    EXPECT_EQ(EliminarCuentaDeUsuario(ed_, QLatin1String(k.nombre)).cambio, CambioCuenta::Reservada);
  }
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT Host FROM mysql.user WHERE User = 'root' ORDER BY Host")), rootAntes);
}

TEST_F(CuentaUsuario, CadaFallaSeCuentaYNadaQuedaAMedias) {
  // No stored password: the account cannot be made and nothing is created.
  Guardar(4, QString());
  ResultadoCuenta r = CuentaDeUsuarioGuardado(ed_, usuario_, 4, false, db_->name());
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains(QStringLiteral("no tiene un Password guardado"))) << r.error.toStdString();
  EXPECT_FALSE(Existe());

  // A connection without account rights: the first refusal is told.
  Guardar(4, QStringLiteral("x1"));
  CuentaServidor limitada{QStringLiteral("zl") + uniqueName("").right(6), QStringLiteral("Lim1t"), PerfilCuenta::Nivel3};
  ASSERT_TRUE(asegurarCuenta([this](const QString& s) { return sql_->exec(s); }, limitada, db_->name())) << sql_->error().toStdString();
  zbt::ado::ZbtADO sinDerechos;
  zbt::ado::ConexionPtr cn;
  ASSERT_TRUE(sinDerechos.AbrirCN(cn, zbt::ado::kMySQL50, server_->host, db_->name(), limitada.usuario, limitada.clave,
                                  QString::number(server_->port)));
  r = CuentaDeUsuarioGuardado(sinDerechos, usuario_, 5, true, db_->name());
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_FALSE(Existe());
  r = EliminarCuentaDeUsuario(sinDerechos, limitada.usuario);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
  sql_->exec(sentenciaEliminarCuenta(limitada.usuario));
}

// An account's server-wide rights follow the highest level its name holds
// among the server's companies that carry the guard on their users: level 4
// (or 3) in one company leaves a manager of level 5 in another what his
// level 5 gives him; the level 5 of a company without the guard (an older
// one no administrator has brought up to date) does not count.
TEST_F(CuentaUsuario, LosDerechosDelServidorSiguenAlNivelMasAltoEntreEmpresas) {
  CompanyDatabase otra(*server_, QStringLiteral("cuo"));
  ASSERT_TRUE(otra.ok()) << otra.error().toStdString();
  const auto enOtra = [&](int nivel) {
    return sql_->exec(QStringLiteral("REPLACE INTO `%1`.usuarios (IdUsuario, Password, Nombre, Nivel) VALUES (%2, PASSWORD('x'), "
                                     "'x', %3)")
                          .arg(otra.name(), ValorSQL(usuario_))
                          .arg(nivel));
  };
  const auto servidor = [&] { return Global().contains(QLatin1String("CREATE USER")); };
  ASSERT_TRUE(enOtra(5));
  ASSERT_TRUE(CuentaDeUsuarioGuardado(ed_, usuario_, 5, false, otra.name()).ok);
  Guardar(4, QStringLiteral("x"));
  ResultadoCuenta r = CuentaDeUsuarioGuardado(ed_, usuario_, 4, false, db_->name());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_TRUE(servidor()) << Global().toStdString();
  EXPECT_TRUE(AlinearCuentasPersonales(ed_, db_->name()).isEmpty());
  EXPECT_TRUE(servidor()) << Global().toStdString();
  r = CuentaDeUsuarioGuardado(ed_, usuario_, 3, false, db_->name());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(r.cambio, CambioCuenta::RetiradaEmpresa);
  EXPECT_TRUE(servidor()) << Global().toStdString();
  // Level 4 in the other company as well: nothing server-wide is left.
  ASSERT_TRUE(enOtra(4));
  ASSERT_TRUE(CuentaDeUsuarioGuardado(ed_, usuario_, 4, false, otra.name()).ok);
  EXPECT_FALSE(servidor()) << Global().toStdString();
  // A company without the guard gives nothing from its level 5.
  ASSERT_TRUE(enOtra(5));
  ASSERT_TRUE(sql_->exec(QStringLiteral("DROP TRIGGER `%1`.tri_usuarios_bu").arg(otra.name())));
  Guardar(4, QStringLiteral("x"));
  ASSERT_TRUE(CuentaDeUsuarioGuardado(ed_, usuario_, 4, false, db_->name()).ok);
  EXPECT_FALSE(servidor()) << Global().toStdString();
}
