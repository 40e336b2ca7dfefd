#include "libs/ZbtAdoDB/ErroresADO.h"

#include <gtest/gtest.h>

#include "EntornoPrueba.h"

using namespace zbt::ado;

namespace {

using ErroresADO = zbt::test::PruebaConEntorno;

TEST_F(ErroresADO, ServerRefusalsGetTheirNumbers) {
  ZbtADO& ed = ed_;
  zbt::test::Preparar(ed, {
      QStringLiteral("CREATE TABLE terceros (IdTercero VARCHAR(20) PRIMARY KEY) ENGINE=InnoDB"),
      QStringLiteral("CREATE TABLE productos (IdProd VARCHAR(20) PRIMARY KEY, NomProd VARCHAR(50), "
                     "UNIQUE KEY nombre (NomProd)) ENGINE=InnoDB"),
      QStringLiteral("CREATE TABLE clientes (IdCliente VARCHAR(20) PRIMARY KEY, "
                     "FOREIGN KEY (IdCliente) REFERENCES terceros (IdTercero)) ENGINE=InnoDB"),
      QStringLiteral("INSERT INTO productos VALUES ('P1', 'Tornillo')"),
  });
  struct Caso { QString sql; long numero; bool (*predicado)(long); QString desc; };
  const Caso casos[] = {
      {QStringLiteral("INSERT INTO productos VALUES ('P1', 'Otro')"), 110, EsClavePrimariaDuplicada, {}},
      {QStringLiteral("INSERT INTO productos VALUES ('P2', 'Tornillo')"), 150, EsIndiceUnicoDuplicado, {}},
      {QStringLiteral("SELECT Precio FROM productos"), 190, EsCampoDesconocido, {}},
      {QStringLiteral("INSERT INTO clientes VALUES ('C9')"), 290, EsFaltaRegistroRelacionado,
       QStringLiteral("Se necesita un registro relacionado en la tabla (terceros)")},
      {QStringLiteral("SELEC 1"), 250, EsErrorServidor, {}},
      {QStringLiteral("SELECT * FROM no_existe"), 250, EsErrorServidor, {}},
  };
  for (const Caso& c : casos) {
    EXPECT_FALSE(ed.ExecuteSQL(c.sql)) << c.sql.toStdString();
    EXPECT_EQ(ed.LastErrorNumber(), c.numero) << c.sql.toStdString() << " " << ed.LastErrorDesc().toStdString();
    EXPECT_TRUE(c.predicado(ed.LastErrorNumber()));
    EXPECT_EQ(ed.LastErrorSQL(), c.sql);
    if (!c.desc.isEmpty()) EXPECT_EQ(ed.LastErrorDesc(), c.desc);
  }
  EXPECT_TRUE(EsClaveDuplicada(110) && EsClaveDuplicada(150));
  // The next success clears the last error.
  EXPECT_TRUE(ed.ExecuteSQL(QStringLiteral("SELECT 1")));
  EXPECT_EQ(ed.LastErrorNumber(), 0);
}

TEST_F(ErroresADO, ExpectedFailuresAnswerTrueWithNumber99) {
  ZbtADO& ed = ed_;
  zbt::test::Preparar(ed, {QStringLiteral("CREATE TABLE costos (CodProducto VARCHAR(20) PRIMARY KEY)"),
                           QStringLiteral("INSERT INTO costos VALUES ('A')")});
  EXPECT_TRUE(ed.ExecuteSQL(QStringLiteral("INSERT INTO costos (CodProducto) VALUES('A')/*IGNOREERROR*/;")));
  EXPECT_TRUE(EsErrorIgnorado(ed.LastErrorNumber()));
  EXPECT_TRUE(ed.LastErrorDesc().startsWith(QStringLiteral("Error previsto por /*IGNOREERROR*/")));
}

TEST(ErroresSinConexion, NoConnectionIsTheLibrarysOwnFailure) {
  ZbtADO ed;
  long filas = 0;
  EXPECT_FALSE(ed.ExecuteSQL(QStringLiteral("SELECT 1"), filas));
  EXPECT_EQ(ed.LastErrorNumber(), kSinConexion);
  EXPECT_TRUE(EsConexionPerdida(ed.LastErrorNumber()));
  EXPECT_EQ(ed.ObtenerDato(QStringLiteral("SELECT 1"), {}, {}, {}, {}, 5).toString(), QStringLiteral("ERROR"));
}

}  // namespace
