// Scripts run on the real server: a shipped script on a demo company, a
// script that fails half way, and values that try to break their literal.
#include <gtest/gtest.h>

#include "CompanyDatabase.h"
#include "EntornoPrueba.h"
#include "SesionPrueba.h"
#include "ZerbatSQL/scripts/Scripts.h"

namespace {

using zbt::test::TestConnection;

// Generates the script with the given values and runs its statements all or nothing.
bool correr(Scripts& motor, zbt::ado::ZbtADO& ed, Script& s, const QStringList& valores,
            QString* informe = nullptr) {
  // Each entry is a "Name = value" text. That form takes a single equals sign, so a value that has
  // one of its own must be set with setValor before this is called.
  for (const auto& v : valores) s.setParametro(v);
  // Generation is expected to succeed even in tests that want a false result, so a refusal or
  // failure they look for has to come from Ejecutar.
  EXPECT_TRUE(motor.GenerarSQL(s));
  bool ok = false;
  const QString r = s.Ejecutar(ed, ok);
  if (informe) *informe = r;
  return ok;
}

// Fixture for tests that create their own company database. They open the connection themselves
// and pass it to correr, while the engine comes from the fixture.
class ScriptsBaseDatos : public zbt::test::SesionPrueba {
 protected:
  void SetUp() override {
    SesionPrueba::SetUp();
    // The base SetUp goes first, so that the session is in place when the engine is tied to it.
    motor_.UsarSesion(SesionActual());
  }
  bool correr(zbt::ado::ZbtADO& ed, Script& s, const QStringList& valores, QString* informe = nullptr) {
    // The leading :: is needed: this member hides the free function of the same name, and an
    // unqualified call would look no further than the class.
    return ::correr(motor_, ed, s, valores, informe);
  }
  // GoogleTest builds a new fixture object per test, so scripts cached by this engine, and the
  // values set on them, do not reach the next test.
  Scripts motor_;
};

// Scripts on a scratch database of their own.
class ScriptsEnBase : public zbt::test::SesionConBase {
 protected:
  void SetUp() override {
    SesionConBase::SetUp();
    motor_.UsarSesion(SesionActual());
  }
  bool correr(Script& s, const QStringList& valores, QString* informe = nullptr) {
    return ::correr(motor_, ed_, s, valores, informe);
  }
  Scripts motor_;
};

TEST_F(ScriptsBaseDatos, CombiningProductsMovesItemsStockAndRecordsBoth) {
  ZBT_REQUIRE_COMPANY(emp, QStringLiteral("scr"), zbt::test::CompanyDatabase::Contenido::EmpresaDemo);
  zbt::ado::ZbtADO ed;
  ASSERT_TRUE(zbt::test::Conectar(ed, emp.server(), emp.name()));
  TestConnection c(emp.server(), emp.name());
  // Read before the script runs, because afterwards the stock of ELE001 is counted under HER001.
  // The same sum over HER001 alone must then give this figure.
  const QString stockAntes =
      *c.scalar("SELECT SUM(EntPAP) FROM existencias WHERE CodProducto IN ('HER001', 'ELE001') AND Puesto = 0");

  auto s = motor_.IdScr("12CombinarProductos");
  QString informe;
  ASSERT_TRUE(correr(ed, *s, {"CodNuevo = HER001", "CodViejo = ELE001"}, &informe)) << informe.toStdString();

  EXPECT_EQ(*c.scalar("SELECT COUNT(*) FROM productos WHERE IdProd = 'ELE001'"), "0");
  EXPECT_EQ(*c.scalar("SELECT COUNT(*) FROM itemsentradas WHERE CodProducto = 'ELE001'"), "0");
  EXPECT_EQ(*c.scalar("SELECT COUNT(*) FROM costos WHERE CodProducto = 'ELE001'"), "0");
  EXPECT_EQ(*c.scalar("SELECT SUM(EntPAP) FROM existencias WHERE CodProducto = 'HER001' AND Puesto = 0"), stockAntes);
  // Every merged row keys as every other stock row does: point-month-code.
  EXPECT_NE(*c.scalar("SELECT COUNT(*) FROM existencias WHERE CodProducto = 'HER001'"), "0");
  // The null-safe <=> also brings out a row whose Llave is NULL; with a plain <> the comparison
  // would yield NULL and the row would go unnoticed. The count above keeps this empty result from
  // passing merely because no rows exist.
  EXPECT_EQ(c.rows("SELECT Llave FROM existencias WHERE CodProducto = 'HER001' "
                   "AND NOT Llave <=> CONCAT(Puesto, '-', Mes, '-', CodProducto)"),
            QStringList());
  EXPECT_EQ(c.rows("SELECT ID, Estado, IdProd FROM productos_combinados ORDER BY Orden"),
            (QStringList{"HER001-ELE001|ORIGINAL|HER001", "HER001-ELE001|COMBINADO|ELE001"}));
}

// HER001 is imported, HER002 national, ELE001 of another origin (national
// margin); SINPRE has neither price nor cost and keeps its value. List 6 is
// the cost. Cases run in order on the same document.
TEST_F(ScriptsBaseDatos, RepricingTakesTheChosenListAndTheMarginByOrigin) {
  ZBT_REQUIRE_COMPANY(emp, QStringLiteral("scr"), zbt::test::CompanyDatabase::Contenido::EmpresaDemo);
  zbt::ado::ZbtADO ed;
  ASSERT_TRUE(zbt::test::Conectar(ed, emp.server(), emp.name()));
  // Three items start at 0, so a price on them can only come from the script. SINPRE starts at 123
  // to show that it is left alone.
  zbt::test::Preparar(ed, {"UPDATE productos SET Origen = 'OTR' WHERE IdProd = 'ELE001'",
                           "INSERT INTO productos (IdProd, NomProd, Origen) VALUES ('SINPRE', 'Sin precio', 'IMP')",
                           "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Mes, Puesto, CodTercero) "
                           "VALUES ('01-9', 'FV', '9', '2603', 0, 'X')",
                           "INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant, ValorUnit) "
                           "VALUES ('01-9-1', '01-9', 'HER001', 1, 0), ('01-9-2', '01-9', 'HER002', 1, 0), "
                           "('01-9-3', '01-9', 'ELE001', 1, 0), ('01-9-4', '01-9', 'SINPRE', 1, 123)"});
  // Worked from HER001 on list 2, base 52000: a 20 margin on the sale price gives 52000 / (1 -
  // 0.20) = 65000, and on the cost 52000 * 1.20 = 62400. ELE001 takes the 10 margin on its base of
  // 6500: 6500 / 0.90 = 7222.2222. A refused case expects the prices left by the case before it,
  // so reordering the rows means changing the expected texts.
  const struct {
    const char* sobre;
    const char* lista;
    const char* imp;
    bool ok;
    const char* esperado;
  } casos[] = {
      {"VENTA", "2", "20", true,
       "ELE001|7222.2222,HER001|65000.0000,HER002|11000.0000,SINPRE|123.0000"},
      {"COSTO", "2", "20", true, "ELE001|7150.0000,HER001|62400.0000,HER002|10890.0000,SINPRE|123.0000"},
      {"COSTO", "6", "20", true, "ELE001|4620.0000,HER001|43800.0000,HER002|7150.0000,SINPRE|123.0000"},
      // A margin of 100 or more on the sale price gives no price: refused, nothing changes.
      {"VENTA", "6", "100", false, "ELE001|4620.0000,HER001|43800.0000,HER002|7150.0000,SINPRE|123.0000"},
      {"venta", "1", "250", false, "ELE001|4620.0000,HER001|43800.0000,HER002|7150.0000,SINPRE|123.0000"},
      // On the cost it is a plain mark-up.
      {"COSTO", "6", "100", true, "ELE001|4620.0000,HER001|73000.0000,HER002|7150.0000,SINPRE|123.0000"},
  };
  for (const auto& c : casos) {
    // This script declares the identifier 01ReliquidarDoc, so asking for it by resource name loads
    // a new object and no value carries over from the previous case.
    auto s = motor_.IdScr("ReliquidarDoc");
    EXPECT_EQ(correr(ed, *s,
                     {"IdDoc = 01-9", QString("Lista = ") + c.lista, "UtilidadNAL = 10",
                      QString("UtilidadIMP = ") + c.imp, QString("CalcularUtilidadSobre = ") + c.sobre}),
              c.ok)
        << c.sobre << c.lista << c.imp;
    TestConnection k(emp.server(), emp.name());
    EXPECT_EQ(k.rows("SELECT CodProducto, ValorUnit FROM itemssalidas WHERE DocRelacionado = '01-9' ORDER BY 1")
                  .join(","),
              c.esperado)
        << c.sobre << c.lista << c.imp;
  }
}

TEST_F(ScriptsBaseDatos, StructureRepairsRunOnACurrentCompany) {
  ZBT_REQUIRE_COMPANY(emp, QStringLiteral("scr"));
  zbt::ado::ZbtADO ed;
  ASSERT_TRUE(zbt::test::Conectar(ed, emp.server(), emp.name()));
  // Neither script declares parameters, hence the empty value list and no question to answer.
  for (const char* nombre : {"03ActualizacionVentas", "06ActualizacionContabilidad32"}) {
    auto s = motor_.IdScr(nombre);
    QString informe;
    EXPECT_TRUE(correr(ed, *s, {}, &informe)) << nombre << ": " << informe.toStdString();
  }
  // SubCta is left out on purpose. It must come back as 110505, the first six digits of the code,
  // which shows that the database fills it in after the repairs.
  zbt::test::Preparar(ed, {"INSERT INTO puc (Codigo, Descripcion) VALUES ('11050501', 'Caja menor')"});
  TestConnection c(emp.server(), emp.name());
  EXPECT_EQ(*c.scalar("SELECT SubCta FROM puc WHERE Codigo = '11050501'"), "110505");
  EXPECT_EQ(*c.scalar("SELECT COUNT(*) FROM v_listas_base WHERE Lista IN (6, 7)"), "2");
  // COUNT(*) gives a row even for an empty table, so this checks that 06plancuentas can be
  // queried, not that it holds accounts.
  EXPECT_TRUE(c.scalar("SELECT COUNT(*) FROM 06plancuentas").has_value());
}

TEST_F(ScriptsEnBase, AScriptThatFailsHalfWayLeavesNothingBehind) {
  // InnoDB matters here: a table without transactions would keep the first insert after the
  // rollback.
  zbt::test::Preparar(ed_, {"CREATE TABLE t (v VARCHAR(200)) ENGINE=InnoDB"});
  // The first insert is valid and the second names a table that does not exist, so the failure
  // comes when there is already a row to undo.
  auto s = motor_.IdScr("T", "FILE",
                        archivo("t.sql", zbt::test::TextoScript("T", "V | {",
                                                                "INSERT INTO t (v) VALUES ({V});\n"
                                                                "INSERT INTO no_hay (v) VALUES ({V});")));
  EXPECT_FALSE(correr(*s, {"V = uno"}));
  TestConnection c(db_->server(), db_->name());
  EXPECT_EQ(*c.scalar("SELECT COUNT(*) FROM t"), "0");
}

TEST_F(ScriptsEnBase, ValuesWithQuotesBackslashesAndAccentsKeepTheirMeaning) {
  zbt::test::Preparar(ed_, {"CREATE TABLE t (v VARCHAR(200), n DOUBLE) ENGINE=InnoDB"});
  // The two forms differ in who writes the quotes: {V} brings its own, while '[V]' puts the value
  // inside quotes already in the script. N is a number and goes in unquoted.
  const QString ruta = archivo("q.sql", zbt::test::TextoScript("Q", "V, N Numero | {",
                                                               "INSERT INTO t (v, n) VALUES ({V}, {N});\n"
                                                               "INSERT INTO t (v, n) VALUES ('[V]', 0);"));
  // The trailing backslash in the second value would swallow the closing quote if the server took
  // it as an escape. The third would empty the table if its first quote ended the literal.
  const QStringList valores = {"Peña O'Brien \\' ; DROP TABLE t; --", "x\\", "'; DELETE FROM t WHERE '1'='1"};
  for (const QString& v : valores) {
    auto s = motor_.IdScr("Q", "FILE", ruta);
    // Set directly because the third value contains an equals sign, which the "Name = value" form
    // rejects.
    s->ObtenerParametro("V")->setValor(v);
    QString informe;
    ASSERT_TRUE(correr(*s, {"N = 12.5"}, &informe)) << v.toStdString() << informe.toStdString();
  }
  TestConnection c(db_->server(), db_->name());
  QStringList esperado;
  // Two rows per value, one from each insert: the delimited form with 12.5 and the bracketed form
  // with 0.
  for (const QString& v : valores) esperado << v + "|12.5" << v + "|0";
  EXPECT_EQ(c.rows("SELECT v, n FROM t"), esperado);
}

// Hostile values through a named script on the server: each is stored byte
// for byte in every place a placeholder can stand, never adds a statement,
// and the table standing by is untouched.
TEST_F(ScriptsEnBase, HostileValuesAreStoredByteForByteAndNeverBecomeSql) {
  zbt::test::Preparar(ed_, {"CREATE TABLE notas (id INT, v TEXT, w TEXT, x TEXT) ENGINE=InnoDB",
                            "CREATE TABLE testigo (id INT) ENGINE=InnoDB", "INSERT INTO testigo VALUES (7)"});
  // The markers inside the three comments must stay as they are, and the semicolons there must not
  // cut a statement. {A}{B} becomes two literals with blanks between them, which MySQL joins into
  // one string, so CONCAT appends both values to x.
  const QString ruta = archivo("h.sql", zbt::test::TextoScript("H", "Id Numero, V TextoML, A, B | {",
                                                               "# {V};\n"
                                                               "INSERT INTO notas (id, v, w, x)\n"
                                                               "  VALUES ({Id}, {V}, '[V]', \"[V]\"); -- {V}\n"
                                                               "UPDATE notas SET x = CONCAT(x, {A}{B}) /* [V]; */\n"
                                                               "  WHERE id = {Id};"));
  const QString bloque = "'; DROP TABLE testigo; --";
  // The first value has lines that look like comments and a statement of their own, and the third
  // is made of placeholder names, which must not be replaced a second time.
  const QStringList valores = {
      "Nota de varias líneas;\r\n# no es comentario\r\n-- tampoco;\nINSERT INTO testigo VALUES (8);\n   con sangría",
      bloque,
      "{B} [B] {Id} [V] {A}",
      "comillas \"dobles\" y ''simples'' \\ barra \\",
      "# todo comentario;",
      "x\\",
  };
  int id = 0;
  for (const QString& v : valores) {
    auto s = motor_.IdScr("H", "FILE", ruta);
    s->ObtenerParametro("V")->setValor(v);
    s->ObtenerParametro("A")->setValor("'");
    s->ObtenerParametro("B")->setValor(bloque);
    QString informe;
    ASSERT_TRUE(correr(*s, {"Id = " + QString::number(++id)}, &informe)) << v.toStdString() << informe.toStdString();
    // The INSERT and the UPDATE, whatever semicolons the value holds: the text is cut into
    // statements before values go in.
    EXPECT_EQ(s->Sentencias.size(), 2u) << v.toStdString();
  }
  // Comparing hex shows line ends, blanks and accents exactly; "x\" becomes 785C. Upper case is
  // needed to match what HEX() returns.
  const auto hex = [](const QString& t) { return QString::fromLatin1(t.toUtf8().toHex().toUpper()); };
  TestConnection c(db_->server(), db_->name());
  QStringList esperado;
  // Column x ends as the value, then A (one quote), then B, because the UPDATE appends to what the
  // INSERT stored.
  for (const QString& v : valores) esperado << hex(v) + "|" + hex(v) + "|" + hex(v + "'" + bloque);
  EXPECT_EQ(c.rows("SELECT HEX(v), HEX(w), HEX(x) FROM notas ORDER BY id"), esperado);
  // A dropped table would leave no 7 to read, and an insert that escaped from the first value
  // would add an 8.
  EXPECT_EQ(c.rows("SELECT id FROM testigo"), QStringList{"7"});
}

}  // namespace
