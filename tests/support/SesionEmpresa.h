#pragma once
// A session on a scratch company database, the one fixture every area's
// database tests build on: the per-user settings and the program folder in a
// temporary folder, every program-wide value back to its start, a scratch
// company database (a copy of the template the program's own routine made
// once on the server: CompanyDatabase.h; a new company by default), the
// session's data environment connected to it and a new session started
// on it as the login does, a plain client connection for the test's own
// checks, and the scripted dialogs emptied before and checked after.
//
// A suite chooses its database with etiqueta(), contenido() and
// anioEmpresa(), and puts the session values the login would leave (user,
// date, workstation...) in SetUp through SesionActual(). Tests without a server skip (fail where a server is required).
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "CompanyDatabase.h"
#include "EntornoPrueba.h"
#include "ScriptedDialogs.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace zbt::test {

// A file in the folder with the given text, written with CR LF line ends as
// the program's texts are.
inline QString EscribirArchivo(const QTemporaryDir& carpeta, const QString& nombre, QString texto) {
  const QString ruta = carpeta.filePath(nombre);
  QFile f(ruta);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(texto.replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toUtf8());
  return ruta;
}

class SesionEmpresa : public ::testing::Test {
 protected:
  virtual QString etiqueta() const { return QStringLiteral("ses"); }
  virtual CompanyDatabase::Contenido contenido() const { return CompanyDatabase::Contenido::EmpresaNueva; }
  // The year of the company's months and period: a suite whose session is
  // set to a fixed date names its year, so the company's months hold it
  // whatever year the clocks read; 0, the server's year.
  virtual int anioEmpresa() const { return 0; }
  // The environment prefix of the server the company lives on. A test that
  // changes what every company of a server shares (the built-in accounts) takes
  // the second server, so the suites running beside it are not disturbed.
  virtual const char* prefijoServidor() const { return "ZBT_DB"; }

  void SetUp() override {
    scriptedDialogs().reset();
    ASSERT_TRUE(carpeta_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, carpeta_.filePath("config"));
    ReiniciarPrograma();
    server_ = serverConfig(prefijoServidor());
    if (!server_) {
      if (serverRequired()) FAIL() << "no test server";
      GTEST_SKIP() << "no test server";
    }
    db_ = std::make_unique<CompanyDatabase>(*server_, etiqueta(), contenido(), anioEmpresa());
    ASSERT_TRUE(db_->ok()) << db_->error().toStdString();
    ASSERT_TRUE(Conectar(ed_, *server_, db_->name())) << ed_.LastErrorDesc().toStdString();
    sql_ = std::make_unique<TestConnection>(*server_, db_->name());
    IniciarSesion(&ed_);
  }
  void TearDown() override {
    EXPECT_FALSE(scriptedDialogs().pending()) << "answers left in the queue";
    ReiniciarPrograma();
  }

  // Runs statements on the plain connection (foreign key checks off) and
  // fails the test on an error.
  void Preparar(const QStringList& sentencias) {
    ASSERT_TRUE(sql_->exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0")));
    for (const QString& s : sentencias) ASSERT_TRUE(sql_->exec(s)) << s.toStdString() << ": " << sql_->error().toStdString();
  }
  // The same on a data environment, stopping at the first failure.
  void Preparar(ado::ZbtADO& ed, const QStringList& sentencias) { zbt::test::Preparar(ed, sentencias); }
  // Drops the table or view of the company database with that name, so a
  // test can put its own in its place.
  void Quitar(const QString& nombre) {
    const auto tipo = sql_->scalar(QStringLiteral("SELECT TABLE_TYPE FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                                  "DATABASE() AND TABLE_NAME = '%1'").arg(nombre));
    if (!tipo) return;
    const QString clase = *tipo == QLatin1String("VIEW") ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
    Preparar({QStringLiteral("DROP %1 `%2`").arg(clase, nombre)});
  }
  // One value read on the test's own connection ("<null>" for Null): what
  // another workstation sees, so a write the session has not committed
  // does not count. An expression or a whole SELECT giving one value.
  QString Valor(const QString& sql) {
    return sql_->scalar(QStringLiteral("SELECT (%1) AS v").arg(sql)).value_or(QStringLiteral("<null>"));
  }
  // One value read through the session's environment, for what only its
  // own connection knows (its number, its mode, its database).
  QString ValorSesion(const QString& sql) {
    const QVariant v = ed_.Formula(sql);
    return v.isValid() ? v.toString() : QStringLiteral("<null>");
  }
  // A server session variable of the session's connection.
  QString Variable(const QString& nombre) {
    return ed_.ObtenerDato(QStringLiteral("SELECT @") + nombre + QStringLiteral(" AS v"), {}, {}, QStringLiteral("v"),
                           QStringLiteral("'"), QStringLiteral("<null>"))
        .toString();
  }
  // A second environment on the same company database (another workstation).
  std::unique_ptr<ado::ZbtADO> OtroEntorno() {
    auto ed = std::make_unique<ado::ZbtADO>();
    EXPECT_TRUE(Conectar(*ed, *server_, db_->name()));
    return ed;
  }
  // One that reaches the server on the loopback through puerto, the relay
  // a test cuts (CorteServidor.h): a workstation whose server goes away.
  std::unique_ptr<ado::ZbtADO> EntornoPorRelevo(unsigned puerto) {
    ServerConfig relevo = *server_;
    relevo.host = QStringLiteral("127.0.0.1");
    relevo.port = int(puerto);
    auto ed = std::make_unique<ado::ZbtADO>();
    EXPECT_TRUE(Conectar(*ed, relevo, db_->name())) << ed->LastErrorDesc().toStdString();
    return ed;
  }
  // A file in the scratch folder with the given text (CR LF line ends).
  QString archivo(const QString& nombre, const QString& texto) const { return EscribirArchivo(carpeta_, nombre, texto); }
  // The texts of every prompt shown so far.
  QStringList Textos() const {
    QStringList t;
    for (const auto& p : scriptedDialogs().prompts()) t << p.text;
    return t;
  }
  ScriptedDialogs& dialogos() { return scriptedDialogs(); }

  QTemporaryDir carpeta_;
  std::optional<ServerConfig> server_;
  std::unique_ptr<CompanyDatabase> db_;
  std::unique_ptr<TestConnection> sql_;
  ado::ZbtADO ed_;
};

}  // namespace zbt::test
