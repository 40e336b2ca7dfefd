// A window with a data environment of its own opens the session's views and
// runs the session's scripts there: the catalogue and the engine keep the
// definitions, each opening names its connection, and the session's own
// connection is never used or re-pointed on the way.
#include <gtest/gtest.h>

#include "../scripts/SesionPrueba.h"
#include "TestDatabase.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/scripts/Scripts.h"
#include "ZerbatSQL/views/ClavesVista.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace {

using zbt::test::TestConnection;

// Two connections to one server take part: ed_, the session's, from the base fixture, and otro_,
// on a second scratch database. The view Donde returns the connection id and the database that ran
// it, so a test can tell where an opening really happened.
class EntornoPropio : public zbt::test::SesionConBase {
 protected:
  // A fatal assertion in the base set-up only leaves that function, so its result is checked here
  // before server_ is used.
  void SetUp() override {
    SesionConBase::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    otra_ = std::make_unique<zbt::test::ScratchDatabase>(*server_, QStringLiteral("otra"));
    ASSERT_TRUE(otra_->ok()) << otra_->error().toStdString();
    ASSERT_TRUE(zbt::test::Conectar(otro_, *server_, otra_->name())) << otro_.LastErrorDesc().toStdString();
    // The definition exists only where the window's own environment reads it.
    Programa().NombreTablaVistas = QStringLiteral("vistas_propias");
    // @marca is a user variable, which MySQL keeps per connection. The view sets it before opening
    // and then selects it, so m comes back filled only if both steps ran on the same connection.
    zbt::test::Preparar(otro_, {"CREATE TABLE vistas_propias (ID varchar(60) NOT NULL PRIMARY KEY, Titulo varchar(100), "
                                "vista longtext)",
                                "CREATE TABLE t (v varchar(200)) ENGINE=InnoDB",
                                "INSERT INTO vistas_propias VALUES ('Donde', 'Donde', " +
                                    zbt::ado::ValorSQL("[GENERAL]\r\nParametros = Val\r\nSeparadorPar = {\r\nForzarLcase = 0\r\n"
                                                       "[FINSECCION]\r\n[BEFOREOPEN]\r\nSET @marca = {Val};\r\n"
                                                       "[FINSECCION]\r\n[STRSQL]\r\nSELECT @marca AS m, CONNECTION_ID() AS c, "
                                                       "DATABASE() AS d\r\n[FINSECCION]\r\n") +
                                    ")"});
    // Kept before the test acts. A reconnection would change CONNECTION_ID(), so comparing with
    // this value later shows that the session still has the connection it started with.
    conexionSesion_ = ValorSesion("SELECT CONNECTION_ID()");
  }

  // otro_ is declared after otra_ and so is destroyed first: the connection goes before the object
  // that owns its database.
  std::unique_ptr<zbt::test::ScratchDatabase> otra_;
  zbt::ado::ZbtADO otro_;
  QString conexionSesion_;
};

TEST_F(EntornoPropio, TheSessionsCatalogueOpensAViewOnTheEnvironmentEachOpeningNames) {
  ZbtVistas& catalogo = VistasApp();
  const QString conexionOtra = otro_.Formula("SELECT CONNECTION_ID()").toString();
  ASSERT_NE(conexionOtra, conexionSesion_);

  // The catalogue belongs to the session, but vistas_propias exists only in the second database,
  // so a read through ed_ would find no definition.
  auto v = catalogo.IdSql(otro_, "Donde");
  ASSERT_TRUE(v) << "the definition is read through the named environment";
  // The semicolon, the comment mark and the quotes must all reach SET @marca inside one literal.
  // If the text were cut at the semicolon, m would not equal the whole value.
  v->setParametro("Val = uno;-- 'dos'");
  ASSERT_TRUE(catalogo.ABRIR(otro_, v)) << otro_.LastErrorDesc().toStdString();
  EXPECT_EQ(v->Rs1->value(QStringLiteral("m")).toString(), "uno;-- 'dos'");
  EXPECT_EQ(v->Rs1->value(QStringLiteral("c")).toString(), conexionOtra);
  EXPECT_EQ(v->Rs1->value(QStringLiteral("d")).toString(), otra_->name());

  // The session's connection ran nothing of it and still works on its own database.
  EXPECT_EQ(Variable("marca"), "<null>");
  EXPECT_EQ(ValorSesion("SELECT CONNECTION_ID()"), conexionSesion_);
  EXPECT_EQ(ValorSesion("SELECT DATABASE()"), db_->name());

  // The same catalogue, the definition it keeps, opened on the session's own environment.
  auto s = catalogo.IdSql(ed_, "Donde");
  // The session's database has no vistas_propias table, so this request can only be met from the
  // definition kept by the first one.
  ASSERT_TRUE(s);
  s->setParametro("Val = tres");
  ASSERT_TRUE(catalogo.ABRIR(ed_, s)) << ed_.LastErrorDesc().toStdString();
  EXPECT_EQ(s->Rs1->value(QStringLiteral("c")).toString(), conexionSesion_);
  EXPECT_EQ(s->Rs1->value(QStringLiteral("d")).toString(), db_->name());
  // The second opening set @marca to tres on ed_ only. The other connection still holds its first
  // value, so the two openings did not mix.
  EXPECT_EQ(otro_.Formula("SELECT @marca").toString(), "uno;-- 'dos'");
}

TEST_F(EntornoPropio, TheSessionsScriptEngineRunsAScriptOnTheNamedEnvironment) {
  Scripts& motor = ScriptsApp();
  auto s = motor.IdScr("Marca", "FILE",
                       archivo("m.sql", zbt::test::TextoScript("Marca", "V | {",
                                                               "SET @marca = {V};\n"
                                                               "INSERT INTO t (v) VALUES (CONCAT({V}, '@', CONNECTION_ID()));")));
  ASSERT_TRUE(s && s->Ok);
  s->setParametro("V = cuatro");
  // The statements are generated without naming a connection; the environment is chosen only when
  // Ejecutar receives otro_.
  ASSERT_TRUE(motor.GenerarSQL(*s));
  bool ok = false;
  const QString informe = s->Ejecutar(otro_, ok);
  ASSERT_TRUE(ok) << informe.toStdString();

  const QString conexionOtra = otro_.Formula("SELECT CONNECTION_ID()").toString();
  TestConnection c(*server_, otra_->name());
  // The script stores the id of the connection that ran it beside the value. With V = cuatro the
  // only row must read cuatro@ followed by the id of otro_, here read through a third connection.
  EXPECT_EQ(*c.scalar("SELECT GROUP_CONCAT(v) FROM t"), "cuatro@" + conexionOtra);
  EXPECT_EQ(Variable("marca"), "<null>");
  EXPECT_EQ(ValorSesion("SELECT CONNECTION_ID()"), conexionSesion_);
  EXPECT_FALSE(ed_.ExisteTabla("t")) << "nothing ran on the session's company database";
}

TEST_F(EntornoPropio, AModuleSettingAViewKeywordNeedsIsReadThroughTheNamedEnvironment) {
  // Only the window's own company says that clients are tied to one seller.
  zbt::test::Preparar(otro_, {"CREATE TABLE configuracion (Opcion varchar(20) NOT NULL PRIMARY KEY, datos longtext)",
                              "INSERT INTO configuracion VALUES ('03VENTAS', " +
                                  zbt::ado::ValorSQL("[CONFIG]\r\nDEFCMP = Valor ¬ Tipo\r\n"
                                                     "ClientesVendedores = Si ¬ Si/No\r\n[FINSECCION]\r\n") +
                                  ")"});
  const auto clave = ClaveNombreVista(otro_, "ClientesJoinVendedores", QString());
  ASSERT_TRUE(clave);
  // ClientesVendedores = Si in the 03VENTAS block comes back as a keyword that is locked and true.
  // That row was written only through otro_, so the setting cannot have come from the session's
  // database.
  EXPECT_TRUE(clave->locked);
  EXPECT_EQ(clave->valor, QVariant(true));
  EXPECT_EQ(ValorSesion("SELECT CONNECTION_ID()"), conexionSesion_);
}

}  // namespace
