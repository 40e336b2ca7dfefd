// Server accounts: each profile can do on the company database what its
// level needs and nothing on other databases; a new profile replaces the
// old rights; names and passwords are quoted.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QSet>
#include <atomic>
#include <mutex>
#include <thread>
#include <QRegularExpression>

#include "Ayudas.h"
#include "CompanyDatabase.h"
#include "DerechosPorClase.h"
#include "TestDatabase.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "platform/settings/UserSettings.h"

using namespace zbt::test;

namespace {

// The accounts a test makes, dropped at its end.
class Cuentas {
 public:
  explicit Cuentas(const ServerConfig& s) : server_(s), root_(s) {
    // The program's sessions run with NO_BACKSLASH_ESCAPES.
    root_.exec("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')");
  }
  ~Cuentas() {
    for (const QString& u : creadas_) root_.exec(sentenciaEliminarCuenta(u));
  }
  bool asegurar(const CuentaServidor& cuenta, const QString& base) {
    creadas_ << cuenta.usuario;
    return asegurarCuenta([this](const QString& s) { return root_.exec(s); }, cuenta, base);
  }
  QString error() const { return root_.error(); }
  TestConnection& root() { return root_; }
  ServerConfig como(const QString& usuario, const QString& clave) const {
    ServerConfig s = server_;
    s.user = usuario;
    s.password = clave;
    return s;
  }

 private:
  ServerConfig server_;
  TestConnection root_;
  QStringList creadas_;
};

QString nombreUnico(const char* base) { return QStringLiteral("%1%2").arg(QLatin1String(base)).arg(uniqueName("").right(5)); }

// Every grant of an account (DerechosPorClase.h).
QMap<QString, QSet<QString>> Derechos(TestConnection& raiz, const QString& cuenta, const QString& base) {
  return DerechosDeLineas(raiz.rows(QStringLiteral("SHOW GRANTS FOR ") + cuenta), base);
}

}  // namespace

TEST(CuentasServidor, CadaPerfilTieneLosDerechosDeSuNivel) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("cta"));
  ScratchDatabase otra(db.server(), QStringLiteral("otra"));
  ASSERT_TRUE(otra.ok());
  {
    TestConnection c(db.server(), otra.name());
    ASSERT_TRUE(c.exec("CREATE TABLE ajena (a int)"));
  }
  Cuentas cuentas(db.server());
  // An administrator works on the whole server: it creates the databases
  // of a restore and of a new year. No level account reaches beyond the
  // company, nor reads a digest of the server's accounts.
  const struct {
    PerfilCuenta perfil;
    bool actualiza, altera, borraTablas, creaUsuarios, servidor;
    bool gobierna;  // writes the steering tables
  } casos[] = {
      {PerfilCuenta::Nivel0, false, false, false, false, false, false},
      {PerfilCuenta::Nivel1, true, false, false, false, false, false},
      {PerfilCuenta::Nivel2, true, false, false, false, false, false},
      {PerfilCuenta::Nivel3, true, false, false, false, false, false},
      {PerfilCuenta::Nivel4, true, true, false, false, false, true},
      {PerfilCuenta::Administrador, true, true, true, true, true, true},
  };
  int n = 0;
  for (const auto& k : casos) {
    const QString usuario = nombreUnico("zp") + QString::number(n++);
    const QString clave = QStringLiteral("Cl4ve-%1").arg(n);
    // An account an earlier version gave the whole company, the users' table
    // and its digests to: the profile takes back what it does not give.
    const QString quien = QStringLiteral("'%1'@'%'").arg(usuario);
    for (const QString& s : {QStringLiteral("CREATE USER %1 IDENTIFIED BY 'x'"), QStringLiteral("GRANT SELECT ON `%2`.* TO %1"),
                             QStringLiteral("GRANT SELECT, UPDATE ON `%2`.usuarios TO %1"),
                             QStringLiteral("GRANT SELECT (Password) ON `%2`.usuarios TO %1")})
      ASSERT_TRUE(cuentas.root().exec(s.arg(quien, db.name()))) << cuentas.root().error().toStdString();
    ASSERT_TRUE(cuentas.asegurar({usuario, clave, k.perfil, true}, db.name())) << cuentas.error().toStdString();
    // A second privileged login finds the rights in place and leaves them so.
    ASSERT_TRUE(cuentas.asegurar({usuario, clave, k.perfil}, db.name())) << cuentas.error().toStdString();
    TestConnection c(cuentas.como(usuario, clave), db.name());
    ASSERT_TRUE(c.ok()) << usuario.toStdString() << ": " << c.error().toStdString();
    const QString tabla = QStringLiteral("tmp_%1").arg(n);
    SCOPED_TRACE(usuario.toStdString());
    // Every table and view, and every column of the users but the digest;
    // the digest only to an administrator, in no form of reading.
    EXPECT_TRUE(c.exec("SELECT IdUsuario, Nombre, Nivel, GrupoUser, Puesto, Caja, Activo, Email FROM usuarios"));
    EXPECT_TRUE(c.exec("SELECT COUNT(*) FROM 12_sqlForms"));
    EXPECT_EQ(c.attempt("SELECT Password FROM usuarios"), k.creaUsuarios);
    EXPECT_EQ(c.attempt("SELECT * FROM usuarios"), k.creaUsuarios);
    EXPECT_EQ(c.attempt("SELECT COUNT(*) FROM usuarios WHERE Password LIKE '*%'"), k.creaUsuarios);
    EXPECT_EQ(c.attempt("CREATE TEMPORARY TABLE copia AS SELECT IdUsuario, Password FROM usuarios"), k.creaUsuarios);
    EXPECT_EQ(c.attempt("UPDATE usuarios SET Nombre = Nombre WHERE Password = 'x'"), k.creaUsuarios);
    // The login's routine still answers every level account.
    EXPECT_FALSE(c.rows(QStringLiteral("CALL ingreso_usuarios('x', 'x')")).isEmpty()) << c.error().toStdString();
    EXPECT_TRUE(c.exec("SELECT COUNT(*) FROM productos"));
    EXPECT_TRUE(c.exec("INSERT INTO tarifas (IdTar, PorIVA) VALUES (200 + " + QString::number(n) + ", 0)"));
    EXPECT_EQ(c.attempt("UPDATE tarifas SET PorIVA = PorIVA"), k.actualiza);
    // The settings, the server's fixed date among them, only with an own password.
    EXPECT_EQ(c.attempt("UPDATE parametros SET Valor = Valor WHERE Variable = 'TDTQ'"), k.gobierna);
    // Level 4 alters the company's tables, table by table, but never the
    // users' (a level column dropped and added again with another default
    // would write levels past the guard on its rows); no shared account
    // alters any; a table made after its rights were given waits for the
    // next privileged login.
    EXPECT_EQ(c.attempt(QStringLiteral("ALTER TABLE tarifas ADD COLUMN zb%1 int").arg(n)), k.altera);
    EXPECT_EQ(c.attempt(QStringLiteral("ALTER TABLE usuarios ADD COLUMN zb%1 int").arg(n)), k.creaUsuarios);
    if (!k.creaUsuarios)
      EXPECT_FALSE(c.attempt("ALTER TABLE usuarios DROP COLUMN Nivel, ADD COLUMN Nivel tinyint unsigned NOT NULL DEFAULT 5"));
    // No level makes a real table, an index or a key; the steering tables
    // (the form rights here) are written only with an own password.
    EXPECT_EQ(c.attempt("CREATE TABLE " + tabla + " (a int)"), k.creaUsuarios);
    EXPECT_EQ(c.attempt("ALTER TABLE " + tabla + " ADD COLUMN b int"), k.creaUsuarios);
    EXPECT_EQ(c.attempt("DROP TABLE " + tabla), k.borraTablas);
    // Nor a real table of a name the scripts give their temporary tables
    // (those need no right of their own), nor a lock on a table: the
    // program takes none, and a table held by a shared account would hold
    // every login.
    EXPECT_EQ(c.attempt("CREATE TABLE privdisp (a int)"), k.creaUsuarios);
    c.attempt("DROP TABLE IF EXISTS privdisp");
    EXPECT_TRUE(c.exec("CREATE TEMPORARY TABLE privdisp (a int) SELECT 1 a")) << c.error().toStdString();
    EXPECT_TRUE(c.exec("SELECT COUNT(*) FROM tarifas t JOIN privdisp p ON p.a = t.IdTar")) << c.error().toStdString();
    EXPECT_TRUE(c.exec("DELETE FROM privdisp WHERE a = 1")) << c.error().toStdString();
    c.attempt("DROP TEMPORARY TABLE privdisp");
    EXPECT_EQ(c.attempt("LOCK TABLES sesiones READ"), k.creaUsuarios);
    c.attempt("UNLOCK TABLES");
    EXPECT_EQ(c.attempt(QStringLiteral("CREATE INDEX zi%1 ON usuarios (Nombre)").arg(n)), k.creaUsuarios);
    c.attempt(QStringLiteral("DROP INDEX zi%1 ON usuarios").arg(n));
    if (!k.creaUsuarios) EXPECT_FALSE(c.attempt("ALTER TABLE usuarios DROP PRIMARY KEY, ADD PRIMARY KEY (IdUsuario)"));
    EXPECT_EQ(c.attempt("UPDATE privilegios SET Ver = Ver"), k.gobierna);
    EXPECT_EQ(c.attempt("CREATE USER 'zz_nadie'@'%'"), k.creaUsuarios);
    c.attempt("DROP USER IF EXISTS 'zz_nadie'@'%'");
    EXPECT_EQ(c.attempt(QStringLiteral("SELECT * FROM `%1`.ajena").arg(otra.name())), k.servidor);
    EXPECT_EQ(c.attempt("SELECT COUNT(*) FROM mysql.user"), k.creaUsuarios);
    EXPECT_EQ(c.attempt("SELECT COUNT(*) FROM mysql.global_priv"), k.servidor);
    const QString base = usuario + QStringLiteral("_bd");
    EXPECT_EQ(c.attempt(QStringLiteral("CREATE DATABASE `%1`").arg(base)), k.servidor);
    cuentas.root().exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
    // Nothing of the server's own administration.
    const QString permisos = cuentas.root().rows(QStringLiteral("SHOW GRANTS FOR '%1'@'%'").arg(usuario)).join("\n");
    for (const char* derecho : {"SUPER", "FILE", "SHUTDOWN", "ALL PRIVILEGES ON *.*"})
      EXPECT_FALSE(permisos.contains(QLatin1String(derecho))) << permisos.toStdString();
  }
}

// The exact set of rights each profile is given, so that a right added or
// lost shows, every object of every grant line read: the level accounts
// hold on the company what the program's table of who writes what gives
// each table (DerechosPorClase.h: business data written, steering tables
// read, the hidden columns never read, no database-wide write, CREATE,
// INDEX or REFERENCES, the scripts' temporary tables by name), nothing on
// routines, no role and nothing on another database; the guest only the
// login's routine; an administrator the server-wide rights of level 5,
// which make it the server's administrator (INSERT and UPDATE on *.* reach
// the account tables, RELOAD applies them), every right on the company with
// grant option and the role that owns the companies' objects; the owner
// exactly what the objects need, on company databases only.
TEST(CuentasServidor, CadaPerfilRecibeExactamenteSusDerechos) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("exa"));
  Cuentas cuentas(db.server());
  const QString servidor = QStringLiteral(
      "SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, RELOAD, PROCESS, REFERENCES, INDEX, ALTER, CREATE TEMPORARY TABLES, "
      "LOCK TABLES, EXECUTE, CREATE VIEW, SHOW VIEW, CREATE ROUTINE, ALTER ROUTINE, CREATE USER, EVENT, TRIGGER, "
      "DELETE HISTORY, GRANT OPTION");
  ASSERT_GT(cuentas.root().scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'")
                                      .arg(db.name()))
                .value_or("0")
                .toInt(),
            100);
  // What the owner's role holds on each company database, this one and every other.
  const QSet<QString> propietarioEnEmpresa = Conjunto(QStringLiteral("SELECT, INSERT, UPDATE, DELETE, EXECUTE, SHOW VIEW, TRIGGER"));
  const struct {
    PerfilCuenta perfil;
  } niveles[] = {{PerfilCuenta::Nivel0}, {PerfilCuenta::Nivel1}, {PerfilCuenta::Nivel2}, {PerfilCuenta::Nivel3},
                 {PerfilCuenta::Nivel4}};
  int n = 0;
  const auto comparar = [&](const QMap<QString, QSet<QString>>& leidos, const QMap<QString, QSet<QString>>& esperados) {
    QSet<QString> objetos(leidos.keyBegin(), leidos.keyEnd());
    objetos.unite(QSet<QString>(esperados.keyBegin(), esperados.keyEnd()));
    for (const QString& o : objetos)
      EXPECT_EQ(leidos.value(o), esperados.value(o))
          << o.toStdString() << ": read " << QStringList(leidos.value(o).values()).join(", ").toStdString() << "; expected "
          << QStringList(esperados.value(o).values()).join(", ").toStdString();
  };
  for (const auto& k : niveles) {
    const QString usuario = nombreUnico("zx") + QString::number(n++);
    SCOPED_TRACE(usuario.toStdString());
    ASSERT_TRUE(cuentas.asegurar({usuario, QStringLiteral("Cl4ve"), k.perfil, true}, db.name())) << cuentas.error().toStdString();
    // A second privileged login finds the rights in place and leaves them exactly so.
    ASSERT_TRUE(cuentas.asegurar({usuario, QStringLiteral("Cl4ve"), k.perfil}, db.name())) << cuentas.error().toStdString();
    comparar(Derechos(cuentas.root(), QStringLiteral("'%1'@'%'").arg(usuario), db.name()),
             DerechosNivelEsperados(cuentas.root(), k.perfil, db.name()));
  }
  {
    const QString usuario = nombreUnico("zx") + QString::number(n++);
    ASSERT_TRUE(cuentas.asegurar({usuario, QStringLiteral("Cl4ve"), PerfilCuenta::Invitado, true}, db.name()));
    comparar(Derechos(cuentas.root(), QStringLiteral("'%1'@'%'").arg(usuario), db.name()),
             {{QStringLiteral("*.*"), Conjunto(QStringLiteral("USAGE"))},
              {QStringLiteral("PROCEDURE <base>.`ingreso_usuarios`"), Conjunto(QStringLiteral("EXECUTE"))}});
  }
  {
    const QString usuario = nombreUnico("zx") + QString::number(n++);
    ASSERT_TRUE(cuentas.asegurar({usuario, QStringLiteral("Cl4ve"), PerfilCuenta::Administrador, true}, db.name()));
    comparar(Derechos(cuentas.root(), QStringLiteral("'%1'@'%'").arg(usuario), db.name()),
             {{QStringLiteral("*.*"), Conjunto(servidor)},
              {QStringLiteral("<base>.*"), Conjunto(QStringLiteral("ALL PRIVILEGES, GRANT OPTION"))},
              {QStringLiteral("rol"),
               {QStringLiteral("`%1` WITH ADMIN OPTION").arg(kPropietarioObjetos),
                QStringLiteral("`%1` WITH ADMIN OPTION").arg(kMarcaCuentasCompartidas)}}});
  }
  QMap<QString, QSet<QString>> duena = Derechos(cuentas.root(), QStringLiteral("`%1`").arg(kPropietarioObjetos), db.name());
  EXPECT_EQ(duena.take(QStringLiteral("*.*")), Conjunto(QStringLiteral("PROCESS")));
  EXPECT_EQ(duena.take(QStringLiteral("`mysql`.`user`")), Conjunto(QStringLiteral("SELECT")));
  EXPECT_EQ(duena.take(QStringLiteral("`mysql`.`roles_mapping`")), Conjunto(QStringLiteral("SELECT")));
  EXPECT_EQ(duena.take(QStringLiteral("<base>.*")), propietarioEnEmpresa);
  // Beyond them, only the other companies of the server (their databases;
  // a dropped one keeps its grant), each exactly so: never the server's own
  // schemas.
  for (auto o = duena.cbegin(); o != duena.cend(); ++o) {
    static const QRegularExpression otraBase(QStringLiteral("^`[^`]+`\\.\\*$"));
    EXPECT_TRUE(otraBase.match(o.key()).hasMatch()) << o.key().toStdString();
    for (const char* propia : {"mysql", "information_schema", "performance_schema", "sys"})
      EXPECT_NE(o.key(), QStringLiteral("`%1`.*").arg(QLatin1String(propia)));
    EXPECT_EQ(o.value(), propietarioEnEmpresa) << o.key().toStdString();
  }
}

// An administrator's own account, not the server's root, brings every
// profile to its rights, its own included (it never takes from itself what it
// grants with), and takes back what it gave when a profile lowers.
TEST(CuentasServidor, UnAdministradorDaCadaPerfilSinQuitarseLosSuyos) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("adm"));
  Cuentas cuentas(db.server());
  const QString jefe = nombreUnico("zjefe"), otro = nombreUnico("zotro"), nivel = nombreUnico("zniv");
  ASSERT_TRUE(cuentas.asegurar({jefe, "j3fe", PerfilCuenta::Administrador, true}, db.name())) << cuentas.error().toStdString();
  ASSERT_TRUE(cuentas.asegurar({otro, "0tro", PerfilCuenta::Administrador, true}, db.name()));
  ASSERT_TRUE(cuentas.asegurar({nivel, "n1vel", PerfilCuenta::Nivel0, true}, db.name()));
  TestConnection como(cuentas.como(jefe, "j3fe"));
  ASSERT_TRUE(como.ok()) << como.error().toStdString();
  como.exec("SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')");
  const auto ejecutar = [&como](const QString& s) { return como.exec(s); };
  const struct {
    QString usuario, clave;
    PerfilCuenta perfil;
    bool servidor;
  } pasos[] = {
      {jefe, "j3fe", PerfilCuenta::Administrador, true},  // itself, twice
      {jefe, "j3fe", PerfilCuenta::Administrador, true},
      {nivel, "n1vel", PerfilCuenta::Administrador, true},
      {nivel, "n1vel", PerfilCuenta::Nivel2, false},
      {otro, "0tro", PerfilCuenta::Nivel4, false},
  };
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.usuario.toStdString());
    ASSERT_TRUE(asegurarCuenta(ejecutar, {p.usuario, p.clave, p.perfil}, db.name())) << como.error().toStdString();
    TestConnection c(cuentas.como(p.usuario, p.clave), db.name());
    ASSERT_TRUE(c.ok()) << c.error().toStdString();
    EXPECT_TRUE(c.exec("SELECT COUNT(*) FROM productos"));
    EXPECT_EQ(c.attempt("SELECT Password FROM usuarios"), p.servidor);
    EXPECT_EQ(c.attempt("SELECT COUNT(*) FROM mysql.global_priv"), p.servidor);
    const QString permisos = cuentas.root().rows(QStringLiteral("SHOW GRANTS FOR '%1'@'%'").arg(p.usuario)).join("\n");
    EXPECT_EQ(permisos.contains("ON *.*") && permisos.contains("CREATE USER"), p.servidor) << permisos.toStdString();
  }
  // After renewing itself, the administrator still makes a database.
  const QString base = jefe + QStringLiteral("_bd");
  EXPECT_TRUE(como.exec(QStringLiteral("CREATE DATABASE `%1`").arg(base)));
  cuentas.root().exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
}

TEST(CuentasServidor, ElInvitadoSoloLeeLoQueNecesitaElIngreso) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("inv"));
  Cuentas cuentas(db.server());
  const QString usuario = nombreUnico("zinv");
  ASSERT_TRUE(cuentas.asegurar({usuario, "zbt35invita", PerfilCuenta::Invitado}, db.name())) << cuentas.error().toStdString();
  TestConnection c(cuentas.como(usuario, "zbt35invita"));
  ASSERT_TRUE(c.ok()) << c.error().toStdString();
  // The list comes from the routine, with no digest in it; the digests
  // themselves, the process list (other sessions' statements) and the rest of
  // the company stay out of reach.
  const QStringList lista = c.rows(QStringLiteral("CALL `%1`.ingreso_usuarios('x', 'x')").arg(db.name()));
  EXPECT_FALSE(lista.isEmpty()) << c.error().toStdString();
  EXPECT_FALSE(lista.join("\n").contains("*")) << lista.join("\n").toStdString();
  EXPECT_FALSE(c.attempt(QStringLiteral("SELECT k.IdUsuario, m.Password FROM `%1`.usuarios k LEFT JOIN mysql.user m "
                                     "ON m.User = k.IdUsuario").arg(db.name())));
  EXPECT_FALSE(c.attempt(QStringLiteral("SELECT Password FROM `%1`.usuarios").arg(db.name())));
  EXPECT_FALSE(c.attempt("SELECT Password FROM mysql.user"));
  EXPECT_TRUE(c.rows("SELECT ID FROM information_schema.PROCESSLIST WHERE User <> SUBSTRING_INDEX(CURRENT_USER(), '@', 1)").isEmpty());
  EXPECT_FALSE(c.attempt(QStringLiteral("SELECT * FROM `%1`.productos").arg(db.name())));
  EXPECT_FALSE(c.attempt(QStringLiteral("UPDATE `%1`.usuarios SET Nivel = 5").arg(db.name())));
  // An account an earlier version made with the old rights is narrowed too.
  ASSERT_TRUE(cuentas.root().exec(QStringLiteral("GRANT SELECT ON mysql.user TO '%1'@'%'").arg(usuario)));
  ASSERT_TRUE(cuentas.root().exec(QStringLiteral("GRANT PROCESS ON *.* TO '%1'@'%'").arg(usuario)));
  ASSERT_TRUE(cuentas.asegurar({usuario, "zbt35invita", PerfilCuenta::Invitado}, db.name()));
  TestConnection d(cuentas.como(usuario, "zbt35invita"));
  EXPECT_FALSE(d.attempt("SELECT Password FROM mysql.user"));
  const QString permisos = cuentas.root().rows(QStringLiteral("SHOW GRANTS FOR '%1'@'%'").arg(usuario)).join("\n");
  EXPECT_FALSE(permisos.contains("PROCESS")) << permisos.toStdString();
}

TEST(CuentasServidor, DosEstacionesAseguranLaMismaCuentaALaVez) {
  // Two privileged logins (or a login and a company creation) at the same
  // moment: each grant-then-revoke pair must finish before the other starts.
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("par"));
  const QString usuario = nombreUnico("zpar");
  Cuentas a(db.server()), b(db.server());
  std::atomic<int> fallas{0};
  QString primerError;
  std::mutex m;
  const auto correr = [&](Cuentas& c) {
    for (int i = 0; i < 15; ++i) {
      for (PerfilCuenta p : {PerfilCuenta::Invitado, PerfilCuenta::Nivel1}) {
        const QString u = p == PerfilCuenta::Invitado ? usuario : usuario + "n";
        if (!c.asegurar({u, "zbt35par", p}, db.name())) {
          std::lock_guard<std::mutex> g(m);
          if (fallas++ == 0) primerError = c.error();
        }
      }
    }
  };
  std::thread t1(correr, std::ref(a)), t2(correr, std::ref(b));
  t1.join();
  t2.join();
  EXPECT_EQ(fallas.load(), 0) << primerError.toStdString();
  EXPECT_FALSE(a.root().rows(QStringLiteral("SHOW GRANTS FOR '%1'@'%'").arg(usuario)).join("\n").contains("PROCESS"));
}

TEST(CuentasServidor, UnNuevoPerfilReemplazaLosDerechosYLaClaveSoloCambiaSiSePide) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("niv"));
  Cuentas cuentas(db.server());
  // A name and a password that need quoting.
  const QString usuario = nombreUnico("o'zq");
  const QString clave = QStringLiteral("a'b\\c");
  ASSERT_TRUE(cuentas.asegurar({usuario, clave, PerfilCuenta::Administrador}, db.name())) << cuentas.error().toStdString();
  ASSERT_TRUE(cuentas.asegurar({usuario, QStringLiteral("otra"), PerfilCuenta::Nivel0}, db.name()));
  {
    TestConnection c(cuentas.como(usuario, clave), db.name());
    ASSERT_TRUE(c.ok()) << c.error().toStdString();
    EXPECT_FALSE(c.attempt("UPDATE parametros SET Valor = Valor"));
    EXPECT_FALSE(c.attempt("SELECT COUNT(*) FROM mysql.user"));
  }
  const QStringList permisos = cuentas.root().rows(QStringLiteral("SHOW GRANTS FOR %1@'%'").arg("'" + QString(usuario).replace("'", "''") + "'"));
  EXPECT_FALSE(permisos.join("\n").contains("GRANT OPTION")) << permisos.join("\n").toStdString();
  EXPECT_FALSE(permisos.join("\n").contains("CREATE USER")) << permisos.join("\n").toStdString();

  ASSERT_TRUE(cuentas.asegurar({usuario, QStringLiteral("nueva"), PerfilCuenta::Nivel1, true}, db.name()));
  EXPECT_FALSE(TestConnection(cuentas.como(usuario, clave), db.name()).ok());
  EXPECT_TRUE(TestConnection(cuentas.como(usuario, "nueva"), db.name()).ok());
  ASSERT_TRUE(cuentas.root().exec(sentenciaEliminarCuenta(usuario)));
  EXPECT_FALSE(TestConnection(cuentas.como(usuario, "nueva"), db.name()).ok());
}

TEST(CuentasServidor, LasClavesIncorporadasVienenDeLosAjustes) {
  const QString ajustes = QStringLiteral("ZerbatSQL-cuentas-") + uniqueName("a");
  // The program's own values have the forms the accounts expect; the
  // built-in administrator has none of the program's: its password is only
  // the one the installation sets.
  const struct {
    const char* cuenta;
    const char* forma;
  } formas[] = {{"Invitado", "^[0-9a-z]{11}$"}, {"Admin", "^$"},               {"Nivel0", "^[0-9A-Za-z]{6}$"},
                {"Nivel1", "^[0-9A-Za-z]{5}$"}, {"Nivel2", "^[0-9A-Za-z]{6}$"}, {"Nivel3", "^[0-9A-Za-z]{6}$"}};
  const QList<CuentaServidor> incorporadas = cuentasIncorporadas(ajustes);
  ASSERT_EQ(incorporadas.size(), 6);
  for (const auto& f : formas) {
    EXPECT_TRUE(QRegularExpression(QLatin1String(f.forma)).match(claveIncorporada(f.cuenta, ajustes)).hasMatch()) << f.cuenta;
  }
  EXPECT_TRUE(incorporadas[1].clave.isEmpty());
  zbt::settings::SaveSetting(ajustes, "CuentasServidor", "Nivel2", "Propia22");
  zbt::settings::SaveSetting(ajustes, "CuentasServidor", "Admin", "De la Instalacion 7");
  EXPECT_EQ(claveIncorporada("nivel2", ajustes), QStringLiteral("Propia22"));
  EXPECT_EQ(cuentasIncorporadas(ajustes)[4].clave, QStringLiteral("Propia22"));
  EXPECT_EQ(claveIncorporada("admin", ajustes), QStringLiteral("De la Instalacion 7"));
  EXPECT_EQ(cuentasIncorporadas(ajustes)[1].clave, QStringLiteral("De la Instalacion 7"));
  QFile::remove(zbt::settings::settingsFile(ajustes));
  EXPECT_EQ(incorporadas[0].perfil, PerfilCuenta::Invitado);
  EXPECT_EQ(perfilDeNivel(4), PerfilCuenta::Nivel4);
  EXPECT_EQ(perfilDeNivel(5), PerfilCuenta::Administrador);
  EXPECT_EQ(perfilDeNivel(0), PerfilCuenta::Nivel0);
}
