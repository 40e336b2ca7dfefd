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

// One privilege, its columns (the server lists them in no fixed order) sorted.
QString Privilegio(const QString& texto) {
  const qsizetype abre = texto.indexOf(u'(');
  if (abre < 0) return texto.trimmed();
  QStringList columnas = texto.mid(abre + 1).chopped(1).split(QStringLiteral(", "));
  columnas.sort();
  return texto.left(abre).trimmed() + QStringLiteral(" (") + columnas.join(QStringLiteral(", ")) + u')';
}

// The privileges of a grant's list, split where no parenthesis is open (a
// column list holds commas of its own); the grant option counts as one.
QSet<QString> Privilegios(const QString& lista, bool opcion) {
  QSet<QString> s;
  int profundidad = 0;
  QString actual;
  for (const QChar ch : lista) {
    if (ch == u'(') ++profundidad;
    if (ch == u')') --profundidad;
    if (ch == u',' && profundidad == 0) {
      s.insert(Privilegio(actual));
      actual.clear();
      continue;
    }
    actual += ch;
  }
  if (!actual.trimmed().isEmpty()) s.insert(Privilegio(actual));
  if (opcion) s.insert(QStringLiteral("GRANT OPTION"));
  return s;
}

// Every grant of an account, by what it is on: "*.*", "<base>.*", a table or
// routine of the company ("<base>.`productos`", "PROCEDURE <base>.`x`"), any
// other object as the server writes it, and "rol" for the roles it holds.
QMap<QString, QSet<QString>> Derechos(TestConnection& raiz, const QString& cuenta, const QString& base) {
  static const QRegularExpression grant(QStringLiteral("^GRANT (.+) ON (.+) TO .*$"));
  static const QRegularExpression rol(QStringLiteral("^GRANT (`[^`]+`) TO .*$"));
  QMap<QString, QSet<QString>> derechos;
  for (const QString& linea : raiz.rows(QStringLiteral("SHOW GRANTS FOR ") + cuenta)) {
    const bool opcion = linea.endsWith(QLatin1String(" WITH GRANT OPTION"));
    if (const auto m = grant.match(linea); m.hasMatch()) {
      const QString objeto = QString(m.captured(2)).replace(QStringLiteral("`%1`").arg(base), QStringLiteral("<base>"));
      derechos[objeto] += Privilegios(m.captured(1), opcion);
    } else if (const auto r = rol.match(linea); r.hasMatch()) {
      derechos[QStringLiteral("rol")].insert(r.captured(1) + (linea.endsWith(QLatin1String(" WITH ADMIN OPTION"))
                                                                  ? QStringLiteral(" WITH ADMIN OPTION")
                                                                  : QString()));
    } else {
      derechos[QStringLiteral("?")].insert(linea);
    }
  }
  return derechos;
}

QSet<QString> Conjunto(const QString& lista) { return lista.isEmpty() ? QSet<QString>() : Privilegios(lista, false); }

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
  } casos[] = {
      {PerfilCuenta::Nivel0, false, false, false, false, false},
      {PerfilCuenta::Nivel1, true, false, false, false, false},
      {PerfilCuenta::Nivel2, true, false, false, false, false},
      {PerfilCuenta::Nivel3, true, true, false, false, false},
      {PerfilCuenta::Nivel4, true, true, false, false, false},
      {PerfilCuenta::Administrador, true, true, true, true, true},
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
    EXPECT_EQ(c.attempt("UPDATE parametros SET Valor = Valor WHERE Variable = 'TDTQ'"), k.actualiza);
    // The levels that alter tables alter the company's, table by table, but
    // never the users' (a level column dropped and added again with another
    // default would write levels past the guard on its rows); a table made
    // after its rights were given waits for the next privileged login.
    EXPECT_EQ(c.attempt(QStringLiteral("ALTER TABLE tarifas ADD COLUMN zb%1 int").arg(n)), k.altera);
    EXPECT_EQ(c.attempt(QStringLiteral("ALTER TABLE usuarios ADD COLUMN zb%1 int").arg(n)), k.creaUsuarios);
    if (!k.creaUsuarios)
      EXPECT_FALSE(c.attempt("ALTER TABLE usuarios DROP COLUMN Nivel, ADD COLUMN Nivel tinyint unsigned NOT NULL DEFAULT 5"));
    EXPECT_TRUE(c.exec("CREATE TABLE " + tabla + " (a int)"));
    EXPECT_EQ(c.attempt("ALTER TABLE " + tabla + " ADD COLUMN b int"), k.creaUsuarios);
    EXPECT_EQ(c.attempt("DROP TABLE " + tabla), k.borraTablas);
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
// lost shows: the level accounts on the company only (their reading and, for
// levels 3 and 4, their altering table by table, every table and view alike
// but level 3's on the tables that hold the SQL the program runs, no right
// on views or routines, the users' columns but the digest, and the
// scripts' temporary tables); the guest only the login's
// routine; an administrator the server-wide rights of level 5, which make
// it the server's administrator (INSERT and UPDATE on *.* reach the account
// tables, RELOAD applies them), every right on the company with grant
// option and the role that owns the companies' objects; the owner exactly
// what the objects need.
TEST(CuentasServidor, CadaPerfilRecibeExactamenteSusDerechos) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("exa"));
  Cuentas cuentas(db.server());
  const QString nivel0 = QStringLiteral("INSERT, CREATE, REFERENCES, INDEX, CREATE TEMPORARY TABLES, SHOW VIEW, EXECUTE");
  const QString nivel1 = nivel0 + QStringLiteral(", UPDATE, DELETE, LOCK TABLES");
  // No level makes, alters or drops a view, a routine or a trigger.
  const QString nivel2 = nivel1;
  const QString nivel3 = nivel2;
  const QString servidor = QStringLiteral(
      "SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, RELOAD, PROCESS, REFERENCES, INDEX, ALTER, CREATE TEMPORARY TABLES, "
      "LOCK TABLES, EXECUTE, CREATE VIEW, SHOW VIEW, CREATE ROUTINE, ALTER ROUTINE, CREATE USER, EVENT, TRIGGER, "
      "DELETE HISTORY, GRANT OPTION");
  QStringList columnas = cuentas.root().rows(QStringLiteral("SELECT CONCAT('`', COLUMN_NAME, '`') FROM information_schema.COLUMNS "
                                                            "WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME = 'usuarios' AND "
                                                            "COLUMN_NAME <> 'Password'").arg(db.name()));
  ASSERT_FALSE(columnas.isEmpty());
  const QString usuarios = Privilegio(QStringLiteral("SELECT (%1)").arg(columnas.join(QStringLiteral(", "))));
  // Every table and view of the company but the users', each granted by name.
  QSet<QString> tablasEmpresa;
  for (const QString& t : cuentas.root().rows(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                                             "'%1' AND TABLE_NAME <> 'usuarios'").arg(db.name())))
    tablasEmpresa.insert(QStringLiteral("<base>.`%1`").arg(t));
  ASSERT_GT(tablasEmpresa.size(), 100);
  // What the owner's role holds on each company database, this one and every other.
  const QSet<QString> propietarioEnEmpresa = Conjunto(QStringLiteral("SELECT, INSERT, UPDATE, DELETE, EXECUTE, SHOW VIEW, TRIGGER"));
  const struct {
    PerfilCuenta perfil;
    QString global, base, tablas;
    bool columnas, rol, rutina;
    // On the tables that hold the SQL the program runs, where not `tablas`:
    // the shared account of level 3 does not alter them.
    QString tablasSentencias = {};
  } casos[] = {
      {PerfilCuenta::Invitado, "USAGE", "", "", false, false, true},
      {PerfilCuenta::Nivel0, "USAGE", nivel0, "SELECT", true, false, false},
      {PerfilCuenta::Nivel1, "USAGE", nivel1, "SELECT", true, false, false},
      {PerfilCuenta::Nivel2, "USAGE", nivel2, "SELECT", true, false, false},
      {PerfilCuenta::Nivel3, "USAGE", nivel3, "SELECT, ALTER", true, false, false, "SELECT"},
      {PerfilCuenta::Nivel4, "USAGE", nivel3, "SELECT, ALTER", true, false, false},
      {PerfilCuenta::Administrador, servidor, "ALL PRIVILEGES, GRANT OPTION", "", false, true, false},
  };
  int n = 0;
  for (const auto& k : casos) {
    const QString usuario = nombreUnico("zx") + QString::number(n++);
    SCOPED_TRACE(usuario.toStdString());
    ASSERT_TRUE(cuentas.asegurar({usuario, QStringLiteral("Cl4ve"), k.perfil, true}, db.name())) << cuentas.error().toStdString();
    QMap<QString, QSet<QString>> d = Derechos(cuentas.root(), QStringLiteral("'%1'@'%'").arg(usuario), db.name());
    EXPECT_EQ(d.take(QStringLiteral("*.*")), Conjunto(k.global));
    EXPECT_EQ(d.take(QStringLiteral("<base>.*")), Conjunto(k.base));
    EXPECT_EQ(d.take(QStringLiteral("rol")), k.rol ? QSet<QString>{QStringLiteral("`%1` WITH ADMIN OPTION").arg(kPropietarioObjetos)}
                                                   : QSet<QString>());
    EXPECT_EQ(d.take(QStringLiteral("PROCEDURE <base>.`ingreso_usuarios`")),
              k.rutina ? QSet<QString>{QStringLiteral("EXECUTE")} : QSet<QString>());
    EXPECT_EQ(d.take(QStringLiteral("<base>.`usuarios`")), k.columnas ? QSet<QString>{usuarios} : QSet<QString>());
    // The temporary tables the scripts make, read and made by name; none of
    // them is a table of the company.
    for (const char* t : {"tmp_aprobacion_cuentas", "tmp_aprobacion_productos", "tmp_aprobacion_cuadre",
                          "tmp_aprobacion_apertura", "tmp_combinar_existencias", "zbt_barras_repetidas", "privdisp",
                          "modudisp", "forms350_tmp", "rpts350_tmp", "vistas350_tmp"})
      EXPECT_EQ(d.take(QStringLiteral("<base>.`%1`").arg(QLatin1String(t))),
                k.columnas ? Conjunto(QStringLiteral("SELECT, CREATE")) : QSet<QString>())
          << t;
    // Every other table and view of the company, each with the same rights
    // (those that hold the SQL the program runs with theirs), and nothing else.
    const QSet<QString> sobreTablas(d.keyBegin(), d.keyEnd());
    EXPECT_EQ(sobreTablas, k.tablas.isEmpty() ? QSet<QString>() : tablasEmpresa)
        << "missing: " << QStringList((tablasEmpresa - sobreTablas).values()).join(", ").toStdString()
        << "; more: " << QStringList((sobreTablas - tablasEmpresa).values()).join(", ").toStdString();
    for (auto o = d.cbegin(); o != d.cend(); ++o) {
      const bool sentencias = TablasConSentencias().contains(o.key().section(u'`', 1, 1), Qt::CaseInsensitive);
      EXPECT_EQ(o.value(), Conjunto(sentencias && !k.tablasSentencias.isEmpty() ? k.tablasSentencias : k.tablas))
          << o.key().toStdString();
    }
  }
  QMap<QString, QSet<QString>> duena = Derechos(cuentas.root(), QStringLiteral("`%1`").arg(kPropietarioObjetos), db.name());
  EXPECT_EQ(duena.take(QStringLiteral("*.*")), Conjunto(QStringLiteral("PROCESS")));
  EXPECT_EQ(duena.take(QStringLiteral("`mysql`.`user`")), Conjunto(QStringLiteral("SELECT")));
  EXPECT_EQ(duena.take(QStringLiteral("<base>.*")), propietarioEnEmpresa);
  // Beyond them, only the other companies of the server, each exactly so.
  for (auto o = duena.cbegin(); o != duena.cend(); ++o) {
    static const QRegularExpression otraBase(QStringLiteral("^`[^`]+`\\.\\*$"));
    EXPECT_TRUE(otraBase.match(o.key()).hasMatch()) << o.key().toStdString();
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
