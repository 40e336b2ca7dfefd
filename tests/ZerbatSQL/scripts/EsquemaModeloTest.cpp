// Every table of a new company database read into the model and written
// back from the model's own members: created in another database, the server
// must print the very definition it printed for the original.
#include <gtest/gtest.h>

#include "ZerbatSQL/scripts/Tablas.h"
#include "tests/support/CompanyDatabase.h"
#include "tests/support/EntornoPrueba.h"


namespace {

QString definicionEn(zbt::test::TestConnection& c, const QString& tabla) {
  const QStringList filas = c.rows(QStringLiteral("SHOW CREATE TABLE `%1`").arg(tabla));
  if (filas.isEmpty()) return {};
  return filas.first().section(QLatin1Char('|'), 1);
}

}  // namespace

TEST(EsquemaModelo, CadaTablaDeUnaEmpresaNuevaVuelveIgual) {
  ZBT_REQUIRE_COMPANY(empresa);
  zbt::ado::ZbtADO ed;
  ASSERT_TRUE(zbt::test::Conectar(ed, empresa.server(), empresa.name())) << ed.LastErrorDesc().toStdString();
  zbt::test::TestConnection original(empresa.server(), empresa.name());
  const QStringList filas = original.rows(QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'"));
  ASSERT_GT(filas.size(), 50);

  zbt::test::ScratchDatabase copia(empresa.server(), QStringLiteral("copia"));
  ASSERT_TRUE(copia.ok()) << copia.error().toStdString();
  zbt::test::TestConnection destino(empresa.server(), copia.name());
  ASSERT_TRUE(destino.exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0")));

  Tablas tablas;
  tablas.CnADO = &ed;
  for (const QString& fila : filas) {
    const QString nombre = fila.section(QLatin1Char('|'), 0, 0);
    SCOPED_TRACE(nombre.toStdString());
    const TablaPtr t = tablas.Add(nombre);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Nombre(), nombre);
    for (const CampoBDPtr& c : *t->CamposBD()) EXPECT_FALSE(c->Nombre.isEmpty());
    const QString modelo = t->DefinicionModelo();
    EXPECT_EQ(modelo, t->TableDef());
    ASSERT_TRUE(destino.exec(modelo)) << destino.error().toStdString() << "\n" << modelo.toStdString();
    EXPECT_EQ(definicionEn(destino, nombre), t->TableDef());
  }
  EXPECT_EQ(tablas.Count(), filas.size());
}
