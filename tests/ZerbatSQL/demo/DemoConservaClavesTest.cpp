// The run command's demo tool on a server where the demo's manager already
// has an account with a password of its own (someone chose it): the tool
// makes the new demo company and gives the account its rights there, keeps
// the password and says so; the published password opens nothing.
#include "HerramientaDemo.h"

#include "CompanyDatabase.h"
#include "ProgramaDemo.h"
#include "TestDatabase.h"
#include "libs/ZbtAdoDB/Comillas.h"

namespace zbt::test {
namespace {

TEST(DemoConservaClaves, LaHerramientaNoCambiaLaClaveDeUnaCuentaQueYaExiste) {
  ZBT_REQUIRE_SERVER(server);
  TestConnection root(server);
  // The accounts of this server pair are the test's own while it runs.
  ASSERT_TRUE(root.exec(QStringLiteral("CREATE USER IF NOT EXISTS 'GERENTE'@'%' IDENTIFIED BY 'gerente'")));
  ASSERT_TRUE(root.exec(QStringLiteral("ALTER USER 'GERENTE'@'%' IDENTIFIED BY 'Elegida;--{X}'")));
  const QString base = uniqueName(QStringLiteral("democ"));
  const SalidaHerramientaDemo corrida = HerramientaDemo(server).Correr(base);
  const QString& salida = corrida.texto;
  const auto como = [&](const char* clave) {
    ServerConfig s = server;
    s.user = QStringLiteral("GERENTE");
    s.password = QString::fromUtf8(clave);
    return TestConnection(s, base).ok();
  };
  const bool publicada = como("gerente"), elegida = como("Elegida;--{X}");
  // Put back as the other tests of this server pair expect it.
  root.exec(QStringLiteral("ALTER USER 'GERENTE'@'%' IDENTIFIED BY 'gerente'"));
  root.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
  EXPECT_EQ(corrida.codigo, 0) << salida.toStdString();
  EXPECT_FALSE(publicada) << "the published password replaced the chosen one";
  EXPECT_TRUE(elegida) << "the account keeps its password and gets the new company";
  EXPECT_TRUE(salida.contains(QString::fromUtf8("La cuenta [GERENTE] ya existía en el servidor: conserva su clave")))
      << salida.toStdString();
}

}  // namespace
}  // namespace zbt::test
