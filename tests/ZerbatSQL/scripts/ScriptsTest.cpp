#include <gtest/gtest.h>

#include "SesionPrueba.h"
#include "ZerbatSQL/scripts/CargasDefiniciones.h"
#include "ZerbatSQL/scripts/ParametrosSQL.h"
#include "ZerbatSQL/scripts/Scripts.h"
#include "libs/ZbtAdoDB/Comillas.h"

namespace {

using zbt::test::scriptedDialogs;
using zbt::ui::Answer;

// The named scripts the program asks for: the name code requests, the
// identifier its [CONFIG] declares, its parameter declaration, and whether the
// program carries its text as a resource of type "SCRIPTS". A name that is not
// carried fails to load. The scripts of the one-time upgrades are carried
// too, so an installation without a SCRIPTS folder still upgrades. AprobarDia and AprobarMes declare one identifier and still load
// side by side, each by its own name.
struct ScriptIncluido {
  QString nombre;       // as requested
  QString idScript;     // [CONFIG] IdScript; "" when not carried
  QString declaracion;  // [CONFIG] Parametros
  bool incluido;        // carried among the program's resources
};

const ScriptIncluido kScriptsIncluidos[] = {
    {QStringLiteral("AprobarDoc"), QStringLiteral("06AprobarDoc"),
     QStringLiteral("IDDOC, Sucursal Numero, MesACT, ACCION, SW LOGICO | {"), true},
    {QStringLiteral("AprobarTRANS"), QStringLiteral("06AprobarTrans"),
     QStringLiteral("IDTRAN, IDDOC, Sucursal Numero, MesACT, ACCION, SW LOGICO | {"), true},
    {QStringLiteral("AprobarDia"), QStringLiteral("06AprobarDia"),
     QStringLiteral("Sucursal Numero, FechaProg Fecha, TodoElMes LOGICO, ACCION, SW LOGICO, MesACT TEXTO, "
                    "PtoACT NUMERO | {"),
     true},
    {QStringLiteral("AprobarMes"), QStringLiteral("06AprobarDia"),
     QStringLiteral("Sucursal Numero, MesACT, ACCION, SW LOGICO | {"), true},
    {QStringLiteral("ReliquidarDoc"), QStringLiteral("01ReliquidarDoc"),
     QStringLiteral("IDDOC, Lista Numero 1 tiposcliente, UtilidadNAL Numero 0, UtilidadIMP Numero 0, "
                    "CalcularUtilidadSobre  | {"),
     true},
    {QStringLiteral("03ActualizacionVentas"), QStringLiteral("06ActualizacionVentas"), QString(), true},
    {QStringLiteral("12CombinarProductos"), QStringLiteral("12CombinarProductos"),
     QStringLiteral("CodNuevo, CodViejo | {"), true},
    {QStringLiteral("06ActualizacionContabilidad32"), QStringLiteral("06ActualizacionContabilidad"), QString(),
     true},
    {QStringLiteral("ActSucursales32"), QStringLiteral("ActSucursales32"), QStringLiteral("ANOFISCAL | {"), true},
    {QStringLiteral("ActInventario32"), QStringLiteral("ActInventario32"), QStringLiteral("ANOFISCAL | {"), true},
    {QStringLiteral("RevertirPreAprobacion"), QStringLiteral("RevertirPreAprobacion"),
     QStringLiteral("IDTRAN, Mes TEXTO, Sucursal Numero | {"), true},
    {QStringLiteral("ActInventario32_2"), QStringLiteral("ActInventario32_2"), QStringLiteral("ANOFISCAL | {"), true},
    {QStringLiteral("06Contabilidad321"), QStringLiteral("06Contabilidad321"), QString(), true},
    {QStringLiteral("NoEsUnScript"), QString(), QString(), false},
};

class ScriptsTest : public zbt::test::SesionPrueba {
 protected:
  void SetUp() override {
    SesionPrueba::SetUp();
    motor_.UsarSesion(SesionActual());
  }
  Scripts motor_;
};

QStringList nombres(const Script& s) {
  QStringList n;
  for (int i = 1; i <= s.Parametros->Count(); ++i) n << s.Parametros->Item(i).Nombre;
  return n;
}

TEST_F(ScriptsTest, EveryNamedScriptLoadsAsTheProgramRegistersIt) {
  for (const auto& r : kScriptsIncluidos) {
    auto s = motor_.IdScr(r.nombre.toLower(), "RES", "");
    ASSERT_TRUE(s) << r.nombre.toStdString();
    EXPECT_EQ(s->Ok, r.incluido) << r.nombre.toStdString();
    if (!r.incluido) {
      EXPECT_FALSE(motor_.GenerarSQL(*s)) << r.nombre.toStdString();
      EXPECT_TRUE(s->StrSQL.isEmpty());
      continue;
    }
    EXPECT_EQ(s->ID(), r.idScript);
    EXPECT_EQ(s->ParametrosStr, r.declaracion);
    EXPECT_TRUE(s->EnTransaccion());
    EXPECT_FALSE(s->StrSqlBrt.isEmpty());
  }
}

TEST_F(ScriptsTest, DeclarationGivesTypedParametersAndSessionValuesAreSettled) {
  // A session without general parameters; the engine follows it, since the
  // one it was given ends here.
  motor_.UsarSesion(IniciarSesion(nullptr));
  auto s = motor_.IdScr("ReliquidarDoc", "RES", "");
  ASSERT_TRUE(s && s->Ok);
  EXPECT_EQ(nombres(*s), (QStringList{"IDDOC", "Lista", "UtilidadNAL", "UtilidadIMP", "CalcularUtilidadSobre"}));
  auto* iddoc = s->ObtenerParametro("iddoc");
  ASSERT_TRUE(iddoc);
  EXPECT_EQ(iddoc->Tipo(), "TEXTO");
  EXPECT_TRUE(iddoc->Origen.isEmpty());
  EXPECT_FALSE(iddoc->Ok);
  auto* lista = s->ObtenerParametro("Lista");
  EXPECT_EQ(lista->Tipo(), "NUMERO");
  EXPECT_EQ(lista->ValorPred().toDouble(), 1.0);
  EXPECT_EQ(lista->Origen, "tiposcliente");
  EXPECT_EQ(s->SepIni, "{");
  EXPECT_EQ(s->ObtenerParametro("nada"), nullptr);
}

TEST_F(ScriptsTest, ValuesEnterTheTextQuotedByTypeAtEveryPlaceholder) {
  const struct {
    const char* caso;
    QString parametros, cuerpo;
    QStringList valores;
    QString esperado;
  } casos[] = {
      {"by type; brackets give the bare value",
       "Sucursal Numero, MesACT, FechaProg Fecha, SW LOGICO, IDDOC, Anio | {",
       "S={Sucursal};M={mesact};F={FechaProg};W={SW};D={IDDOC};X='[Anio]00';",
       {"SW = -1", "IDDOC = 01-0000'7", "Anio = 26"},
       "S= 2 ;M= '2603' ;F= '2026/03/15' ;W= -1 ;D= '01-0000''7' ;X='2600';"},
      // Without a bar the delimiter is a blank: the blank between two
      // occurrences is taken by the first match, and a name touching another
      // character is no placeholder.
      {"blank delimiter", "A, B", "x A A {A} B)", {"A = 1", "B = 2"}, "x '1' A {A} B)"},
      // A condition the program built goes in as it is; unset, it is not asked.
      {"program-built condition", "Cond Sql, A | {", "WHERE [Cond] AND x = {A};",
       {"Cond = NombreProd LIKE '%a%'", "A = b"}, "WHERE NombreProd LIKE '%a%' AND x =  'b' ;"},
      {"condition not given", "Cond Sql, A | {", "WHERE [Cond] AND x = {A};", {"A = it's"},
       "WHERE  AND x =  'it''s' ;"},
  };
  for (const auto& c : casos) {
    auto s = motor_.IdScr("P", "FILE", archivo("p.sql", zbt::test::TextoScript("P", c.parametros, c.cuerpo)));
    ASSERT_TRUE(s && s->Ok) << c.caso;
    for (const auto& v : c.valores) s->setParametro(v);
    ASSERT_TRUE(motor_.GenerarSQL(*s)) << c.caso;
    EXPECT_EQ(s->StrSQL, c.esperado) << c.caso;
  }
}

// One pass over the text as written: what a value holds is never read again,
// and where a placeholder stands decides how its value is written.
TEST_F(ScriptsTest, SubstitutionIsOnePassAndWritesEachValueForWhereItStands) {
  const struct {
    const char* caso;
    QString texto;
    QString a, b;
    std::optional<QString> esperado;
  } casos[] = {
      {"placeholders inside values stay text", "{A},{B},'[A]'", "{B} [B] [A]", "x",
       " '{B} [B] [A]' , 'x' ,'{B} [B] [A]'"},
      {"two adjacent values stay two literals", "{A}{B}", "'", " OR 1=1; -- ", " ''''  ' OR 1=1; -- ' "},
      {"a text keeps its blanks as typed", "LIKE '%[A]%' OR n = {B}", "  Juan  Pérez ", "  dos  ",
       "LIKE '%  Juan  Pérez %' OR n =  '  dos  ' "},
      {"blanks around a bare word in code are no part of it", "SELECT [A] FROM t", " Nombre ", "", "SELECT Nombre FROM t"},
      {"a value leaves the reading of the rest as it was", "{A};{B}", "'; DROP TABLE t; --", "y",
       " '''; DROP TABLE t; --' ; 'y' "},
      {"double-quoted literal doubles its own quote", "\"[A]\" \"{A}\"", "O'Brien \"x\" \\", "",
       "\"O'Brien \"\"x\"\" \\\" \" O'Brien \"\"x\"\" \\ \""},
      {"quoted name doubles its backquote", "`c[A]`", "a`b", "", "`ca``b`"},
      {"delimited form inside a literal", "'%{A}%'", "it's", "", "'% it''s %'"},
      {"comments are left alone", "SELECT 1 -- {A} [A]\n, {A} # [A]\n/* {B} */ [B]", "v", "w",
       "SELECT 1 -- {A} [A]\n,  'v'  # [A]\n/* {B} */ w"},
      {"a bare word or number stands in code", "r.Precio[A] = [B]", "0", "-12.5", "r.Precio0 = -12.5"},
      {"a bare value that is no word is refused", "x = [A]", "1 OR 1=1", "", std::nullopt},
      {"a bare value that ends the statement is refused", "x = [A]", "a;b", "", std::nullopt},
      {"a bare value that opens a comment is refused", "x = [A]", "1--", "", std::nullopt},
      {"a text without placeholders comes back whole", "SELECT '{' , \"[\"\r\n  FROM t -- [\n", "v", "w",
       "SELECT '{' , \"[\"\r\n  FROM t -- [\n"},
      {"names in any case, at both ends of a multi-line text", "{b}\r\nWHERE x = [a]", "v", "w", " 'w' \r\nWHERE x = v"},
      {"an empty text", "", "v", "w", ""},
  };
  for (const auto& c : casos) {
    zbt::basic::ZbtParametros ps;
    ps.Add("A", "TEXTO").setValor(c.a);
    ps.Add("B", "TEXTO").setValor(c.b);
    EXPECT_EQ(SustituirParametros(c.texto, ps, "{", "}"), c.esperado) << c.caso;
  }
  // A condition the program built goes in as it is in code; inside a literal
  // it is text like any other value.
  zbt::basic::ZbtParametros ps;
  ps.Add("Cond", kTipoSQL).setValor("a = 'x' OR b IS NULL");
  EXPECT_EQ(SustituirParametros("WHERE [Cond] AND c = '[Cond]'", ps, "{", "}"),
            "WHERE a = 'x' OR b IS NULL AND c = 'a = ''x'' OR b IS NULL'");
  // With brackets as the delimiter a bracketed name is the delimited form.
  zbt::basic::ZbtParametros corchetes;
  corchetes.Add("A", "TEXTO").setValor("v");
  corchetes.Add("B", "TEXTO").setValor("{A}");
  EXPECT_EQ(SustituirParametros("[A] = '[b]'", corchetes, "[", "]"), " 'v'  = ' {A} '");
}

TEST_F(ScriptsTest, StatementsAreCutBeforeTheValuesGoIn) {
  auto s = motor_.IdScr("N", "FILE",
                        archivo("n.sql", zbt::test::TextoScript("N", "V, W | {",
                                                                "INSERT INTO t VALUES ({V});\n"
                                                                "# a comment with {V};\n"
                                                                "UPDATE t SET v = {W}\n  WHERE v = '[V]';")));
  ASSERT_TRUE(s && s->Ok);
  const QString nota = "uno;\r\n# dos\r\nINSERT INTO t VALUES ('x');\n-- tres;\n  {W} [W]";
  s->ObtenerParametro("V")->setValor(nota);
  s->setParametro("W = w");
  ASSERT_TRUE(motor_.GenerarSQL(*s));
  ASSERT_EQ(s->Sentencias.size(), 2u);
  // The value whole, quotes doubled, every marker left as text.
  const QString dentro = "uno;\r\n# dos\r\nINSERT INTO t VALUES (''x'');\n-- tres;\n  {W} [W]";
  EXPECT_EQ(s->Sentencias[0].texto, "INSERT INTO t VALUES ( '" + dentro + "' );");
  EXPECT_EQ(s->Sentencias[1].texto, "UPDATE t SET v =  'w' \r\nWHERE v = '" + dentro + "';");
  EXPECT_EQ(s->Sentencias[1].linea, s->Sentencias[0].linea + 3);  // the line that ended it

  // A value that cannot stand where its placeholder is: nothing to run, and
  // the script is asked again next time.
  auto m = motor_.IdScr("M", "FILE", archivo("m.sql", zbt::test::TextoScript("M", "Col | {", "SELECT [Col] FROM t;")));
  m->setParametro("Col = 1; DROP TABLE t");
  EXPECT_FALSE(motor_.GenerarSQL(*m));
  EXPECT_TRUE(m->Sentencias.empty());
  EXPECT_TRUE(m->StrSQL.isEmpty());
  m->setParametro("Col = Nombre");
  ASSERT_TRUE(motor_.GenerarSQL(*m));
  EXPECT_EQ(m->StrSQL, "SELECT Nombre FROM t;");
}

TEST_F(ScriptsTest, MalformedOrUnknownParameterTextsAreReportedAndChangeNothing) {
  auto s = motor_.IdScr("12CombinarProductos");
  for (const char* texto : {"CodNuevo = 1 = 2", "CodNuevo", "Otro = 3"}) {
    scriptedDialogs().answer(Answer::Ok, "No esta definido");
    s->setParametro(texto);
  }
  EXPECT_EQ(scriptedDialogs().prompts().at(0).text, "El parametro CodNuevo  No esta definido");
  EXPECT_FALSE(s->ObtenerParametro("CodNuevo")->Ok);
}

TEST_F(ScriptsTest, MissingValuesAreAskedAndACancelReflectsTheLastCallOnly) {
  auto s = motor_.IdScr("12CombinarProductos");
  s->setParametro("CodNuevo = A1");
  scriptedDialogs().type("", "CodViejo").answer(Answer::No);
  EXPECT_FALSE(motor_.GenerarSQL(*s));
  EXPECT_TRUE(motor_.Cancelado);

  scriptedDialogs().type("B2", "CodViejo").answer(Answer::Yes);
  ASSERT_TRUE(motor_.GenerarSQL(*s));
  EXPECT_FALSE(motor_.Cancelado);
  EXPECT_TRUE(s->StrSQL.contains("WHERE CodProducto =  'B2' "));
  EXPECT_TRUE(s->StrSQL.contains("CONCAT( 'A1' , '-',  'B2' )"));
}

TEST_F(ScriptsTest, CacheKeepsScriptsUnderTheirDeclaredIdentifier) {
  auto a = motor_.IdScr("12CombinarProductos");
  auto b = motor_.IdScr("12COMBINARPRODUCTOS");
  EXPECT_EQ(a, b);
  // The resource ReliquidarDoc declares 01ReliquidarDoc: found by that name only.
  auto r1 = motor_.IdScr("ReliquidarDoc");
  auto r2 = motor_.IdScr("ReliquidarDoc");
  EXPECT_NE(r1, r2);
  EXPECT_EQ(motor_.ObtenerScript("01reliquidardoc"), r1);
  EXPECT_EQ(motor_.Count(), 2);
}

TEST_F(ScriptsTest, ReuseAsksGivenValuesAgainAndRefreshesSessionValues) {
  auto s = motor_.IdScr("12CombinarProductos");
  s->setParametro("CodNuevo = A1");
  s->setParametro("CodViejo = B2");
  ASSERT_TRUE(motor_.GenerarSQL(*s));
  SesionActual().SucursalActiva = 9;
  auto otra = motor_.IdScr("12CombinarProductos");
  EXPECT_TRUE(otra->StrSQL.isEmpty());
  EXPECT_FALSE(otra->ObtenerParametro("CodNuevo")->Ok);
  EXPECT_EQ(otra->ObtenerParametro("CodNuevo")->Valor().toString(), "A1");
}

TEST_F(ScriptsTest, ThousandRequestsReadTheScriptOnce) {
  const long antes = CargasDefiniciones();
  const auto primero = motor_.IdScr("12CombinarProductos");
  ASSERT_TRUE(primero && primero->Ok);
  // The text held for the script changes: a script read again would lose the mark.
  const QString marcado = primero->StrSqlBrt + "\n-- leido una vez";
  primero->StrSqlBrt = marcado;
  for (int i = 1; i < 1000; ++i) {
    const auto s = motor_.IdScr("12CombinarProductos");
    ASSERT_EQ(s, primero) << "request " << i;
    ASSERT_EQ(s->StrSqlBrt, marcado) << "request " << i;
  }
  EXPECT_EQ(CargasDefiniciones() - antes, 1);
}

TEST_F(ScriptsTest, FileScriptsAreNotCachedAndNeedAName) {
  const QString ruta = archivo("c.sql",
                               "\xEF\xBB\xBF[CONFIG]\nIdScript = C\nModoExecute = Transaccion\nPasoApaso = -1\n"
                               "[FINSECCION]\n[SCRIPT]\nSELECT 1;\n[FINSECCION]\n");
  auto a = motor_.IdScr("C", "FILE", ruta);
  auto b = motor_.IdScr("C", "FILE", ruta);
  ASSERT_TRUE(a && a->Ok);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->pasoApaso);
  EXPECT_EQ(motor_.Count(), 0);
  ASSERT_TRUE(motor_.GenerarSQL(*a));
  EXPECT_EQ(a->StrSQL, "SELECT 1;");

  scriptedDialogs().answer(Answer::Ok, "No se ha especificado un Nombre de Archivo");
  EXPECT_EQ(motor_.IdScr("C", "FILE", "  "), nullptr);
  // "file" in lower case is a resource request.
  auto r = motor_.IdScr("C", "file", ruta);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->Ok);
  EXPECT_EQ(r->ID(), "C");
}

TEST_F(ScriptsTest, TextsThatAreNotScriptsFailToLoad) {
  const struct {
    const char* nombre;
    const char* texto;
  } casos[] = {
      {"sin config", "[SCRIPT]\nSELECT 1;\n[FINSECCION]\n"},
      {"sin modo", "[CONFIG]\nIdScript = X\n[FINSECCION]\n"},
      {"paso no logico", "[CONFIG]\nIdScript = X\nModoExecute = Transaccion\nPasoApaso = quizas\n[FINSECCION]\n"},
  };
  for (const auto& c : casos) {
    auto s = motor_.IdScr("X", "FILE", archivo("x.sql", c.texto));
    ASSERT_TRUE(s) << c.nombre;
    EXPECT_FALSE(s->Ok) << c.nombre;
    EXPECT_FALSE(motor_.GenerarSQL(*s)) << c.nombre;
  }
}

TEST_F(ScriptsTest, AnUnsupportedDelimiterIsReportedAndNothingIsReplaced) {
  scriptedDialogs().answer(Answer::Ok, "Separador de Variables no Permitido << ( >>");
  auto s = motor_.IdScr("D", "FILE", archivo("d.sql", zbt::test::TextoScript("D", "A | (", "(A) {A}")));
  s->setParametro("A = 1");
  ASSERT_TRUE(motor_.GenerarSQL(*s));
  EXPECT_EQ(s->StrSQL, "(A) {A}");
}

}  // namespace
