// A server that keeps letter case in table names (lower_case_table_names =
// 0, MariaDB's own value on Linux) holds no company: the company creation and
// the run command's demo tool refuse it, naming the setting, before anything
// is written there; a server that compares names without case is taken.
#include <gtest/gtest.h>

#include "HerramientaDemo.h"

#include "TestDatabase.h"
#include "ZerbatSQL/basedatos/BaseDatosEmpresa.h"
#include "ZerbatSQL/basedatos/MayusculasServidor.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using namespace zbt::test;

namespace {

bool Conectar(zbt::ado::ZbtADO& ed, const ServerConfig& s) {
  zbt::ado::ConexionPtr cn;
  return ed.AbrirCN(cn, zbt::ado::kMySQL50, s.host, QString(), s.user, s.password, QString::number(s.port));
}

// The databases of that name on the server, in any letter case.
QString Bases(TestConnection& c, const QString& nombre) {
  return c.rows(QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE LOWER(SCHEMA_NAME) = LOWER(%1)")
                    .arg(zbt::ado::ValorSQL(nombre)))
      .join(QLatin1Char(','));
}

}  // namespace

TEST(MayusculasServidor, LaCreacionDeEmpresasRechazaUnServidorQueDistingueMayusculas) {
  ZBT_REQUIRE_SERVER(normal);
  ZBT_REQUIRE_SERVIDOR_MAYUSCULAS(mayusculas);
  {
    zbt::ado::ZbtADO ed;
    ASSERT_TRUE(Conectar(ed, normal)) << ed.LastErrorDesc().toStdString();
    EXPECT_EQ(RechazoMayusculasServidor(ed), QString());
  }
  TestConnection raiz(mayusculas);
  ASSERT_TRUE(raiz.ok()) << raiz.error().toStdString();
  ASSERT_EQ(raiz.scalar("SELECT @@lower_case_table_names"), QStringLiteral("0"));
  zbt::ado::ZbtADO ed;
  ASSERT_TRUE(Conectar(ed, mayusculas)) << ed.LastErrorDesc().toStdString();
  EXPECT_TRUE(RechazoMayusculasServidor(ed).contains(QStringLiteral("lower_case_table_names = 0")));
  // Named in capitals as a person may type it: nothing is made, in any case.
  const QString nombre = uniqueName(QStringLiteral("may")).toUpper();
  QString error;
  for (bool demo : {false, true}) {
    EXPECT_FALSE(CrearBaseDatosEmpresa(ed, nombre, {0, demo}, error));
    EXPECT_TRUE(error.contains(QStringLiteral("lower_case_table_names"))) << error.toStdString();
    EXPECT_EQ(Bases(raiz, nombre), QString());
  }
}

// The run command's tool says why and ends with a failure, also where the
// database is there already, so the program is not started on that server.
TEST(MayusculasServidor, LaHerramientaDeLaDemoRechazaElServidorSinEscribir) {
  ZBT_REQUIRE_SERVIDOR_MAYUSCULAS(mayusculas);
  TestConnection raiz(mayusculas);
  ASSERT_TRUE(raiz.ok()) << raiz.error().toStdString();
  const QString nueva = uniqueName(QStringLiteral("dmay")), existente = uniqueName(QStringLiteral("dmax"));
  ASSERT_TRUE(raiz.exec(QStringLiteral("CREATE DATABASE `%1`").arg(existente)));
  const HerramientaDemo herramienta(mayusculas);
  for (const QString& base : {nueva, existente}) {
    SCOPED_TRACE(base.toStdString());
    const SalidaHerramientaDemo corrida = herramienta.Correr(base);
    const QString& salida = corrida.texto;
    EXPECT_EQ(corrida.codigo, 1) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("lower_case_table_names"))) << salida.toStdString();
  }
  EXPECT_EQ(Bases(raiz, nueva), QString());
  EXPECT_EQ(raiz.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'").arg(existente)),
            QStringLiteral("0"));
  raiz.exec(QStringLiteral("DROP DATABASE `%1`").arg(existente));
}
