// The view catalogue on a scratch database that holds only the two view
// tables: sources, parameters, generation and opening.
#include <gtest/gtest.h>

#include "../scripts/SesionPrueba.h"
#include "ContadorSentencias.h"
#include "EntornoPrueba.h"
#include "Reloj.h"
#include "ZerbatSQL/scripts/CargasDefiniciones.h"
#include "ZerbatSQL/contexto/Recursos.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"

namespace {

using zbt::test::scriptedDialogs;
using zbt::ui::Answer;

// The tests write definitions into two tables, vistas350 with whole sectioned texts and vistas
// with one column per part, and then ask the catalogue for them. Tipo tells which source answered:
// RES for a shipped resource, RESBD for vistas350 and BD for vistas.
class VistasTest : public zbt::test::SesionConBase {
 protected:
  void SetUp() override {
    SesionConBase::SetUp();
    // The catalogue member is built without a session, so it receives the current one before any
    // request.
    vistas_.UsarSesion(SesionActual());
    if (IsSkipped() || HasFatalFailure()) return;
    // This suite writes its own older definition tables.
    Quitar("vistas350");
    Quitar("vistas");
    zbt::test::Preparar(ed_, {"CREATE TABLE vistas350 (ID varchar(60) NOT NULL PRIMARY KEY, Titulo varchar(100), "
                              "vista longtext)",
                              "CREATE TABLE vistas (IdSQL varchar(60) NOT NULL PRIMARY KEY, StrSQL longtext, "
                              "Parametros varchar(255) DEFAULT '', BeforeOpen text)",
                              "CREATE TABLE t (v varchar(100))"});
    Programa().NombreTablaVistas = "vistas350";
  }
  // The id is the primary key and the insert is a plain one, so a test can define each id only
  // once.
  void definir(const QString& id, const QString& texto) {
    zbt::test::Preparar(ed_, {"INSERT INTO vistas350 (ID, Titulo, vista) VALUES (" + zbt::ado::ValorSQL(id) + ", " +
                                  zbt::ado::ValorSQL(id) + ", " + zbt::ado::ValorSQL(texto) + ")"});
  }
  // The parameters column can also carry the delimiter, written after a bar, as in "A, B Numero |
  // [".
  void definirVieja(const QString& id, const QString& sql, const QString& parametros,
                    const QString& antes = QString()) {
    zbt::test::Preparar(ed_, {"INSERT INTO vistas (IdSQL, StrSQL, Parametros, BeforeOpen) VALUES (" +
                                  zbt::ado::ValorSQL(id) + ", " + zbt::ado::ValorSQL(sql) + ", " +
                                  zbt::ado::ValorSQL(parametros) + ", " + zbt::ado::ValorSQL(antes) + ")"});
  }
  // extra lands inside [GENERAL], so it must bring its own line ends. Several tests edit the
  // result by replacing "[STRSQL]" or "ForzarLcase = 0"; if those words change here, their
  // replacements silently do nothing.
  static QString texto(const QString& parametros, const QString& sql, const QString& extra = QString()) {
    return "[GENERAL]\r\nParametros = " + parametros + "\r\nSeparadorPar = {\r\nForzarLcase = 0\r\n" + extra +
           "[FINSECCION]\r\n[STRSQL]\r\n" + sql + "\r\n[FINSECCION]\r\n";
  }
  // GoogleTest's ASSERT macros need a void function, so a missing view is reported with EXPECT and
  // the helper returns an empty string.
  QString generar(const QString& id, const QStringList& valores, const QString& tipo = "VISTA") {
    auto v = vistas_.IdSql(ed_, id, tipo);
    EXPECT_TRUE(v) << id.toStdString();
    if (!v) return QString();
    for (const auto& val : valores) v->setParametro(val);
    EXPECT_TRUE(vistas_.GenerarSQL(ed_, v));
    return v->StrSQL;
  }

  ZbtVistas vistas_;
};

TEST_F(VistasTest, TheThreeSourcesGiveTheSameSql) {
  // The shipped launcher view, copied into both tables under other names.
  const QString recurso = LeerRecursoTexto("12RsMenu", "VISTAS");
  ASSERT_FALSE(recurso.isEmpty());
  definir("MenuTabla", recurso);
  auto res = vistas_.IdSql(ed_, "12RsMenu", "VISTA");
  ASSERT_TRUE(res);
  // The old row is built from the parts the catalogue parsed out of the resource, with { named as
  // the delimiter, so all three sources start from the same statement.
  definirVieja("MenuVieja", res->StrSqlBrt, res->ParametrosStr + " | {");

  const QStringList valores = {"Usuario = gerente", "TipoEmpresa = 2"};
  const QString deRecurso = generar("12RsMenu", valores);
  // A value goes in with a blank on each side, which explains the double spaces. TipoEmpresa = 2
  // ends up inside the LIKE pattern as %2%.
  EXPECT_TRUE(deRecurso.contains("WHERE CodUser =  'gerente'  AND Usos LIKE  '%2%' ORDER BY IdItem;"))
      << deRecurso.toStdString();
  EXPECT_EQ(generar("MenuTabla", valores), deRecurso);
  // The older table always lower-cases its texts.
  EXPECT_EQ(generar("MenuVieja", valores), deRecurso.toLower());
  // The kept view is found although its id is written in another case.
  EXPECT_EQ(vistas_.VistaEnCol("12rsmenu")->Tipo, "RES");
  EXPECT_EQ(vistas_.VistaEnCol("MenuTabla")->Tipo, "RESBD");
  EXPECT_EQ(vistas_.VistaEnCol("MenuVieja")->Tipo, "BD");
}

TEST_F(VistasTest, TheResourceWinsAndVistabdReadsOnlyTheOldTable) {
  definir("12RsMenu", texto("", "SELECT 'tabla'"));
  definirVieja("12RsMenu", "SELECT 'Vieja'", "");
  EXPECT_EQ(vistas_.IdSql(ed_, "12RsMenu")->Tipo, "RES");
  // A second catalogue starts with nothing kept, so the resource view loaded above cannot answer
  // this request.
  ZbtVistas otro(SesionActual());
  auto v = otro.IdSql(ed_, "12RsMenu", "VISTABD");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->StrSqlBrt, "select 'vieja'");
}

TEST_F(VistasTest, AViewFoundNowhereIsReportedAndLeavesNothingToGenerate) {
  scriptedDialogs().answer(Answer::Ok, "La vista << NoExiste >> No esta definida en el Archivo de Recursos ni en La Base de Datos");
  EXPECT_EQ(vistas_.IdSql(ed_, "NoExiste"), nullptr);
  EXPECT_TRUE(vistas_.Cancelado);
  ZbtVistaPtr v;
  // A null view goes in and the pointer is filled with an empty one. Generation fails, yet the
  // caller has an object whose StrSQL can be read.
  EXPECT_FALSE(vistas_.GenerarSQL(ed_, v));
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->StrSQL.isEmpty());
  EXPECT_FALSE(vistas_.ABRIR(ed_, v));
}

TEST_F(VistasTest, DefinitionTextsReadTheirSectionsInAnyCase) {
  definir("Secciones",
          "[general]\r\nParametros = A Numero\r\nForzarLcase = 1\r\n[FINSECCION]\r\n[BeforeOpen]\r\nSET @x = 1;"
          "\r\n[FINSECCION]\r\n[StrSql]\r\nSELECT {A} AS Uno\r\n[FINSECCION]\r\n[CAMPOS]\r\n"
          "DefCmp = NomCampo ¬ Titulo\r\nCmp0 = Uno ¬ Primero\r\nCmp1 = Dos ¬ Segundo\r\nCmp3 = Cuatro ¬ Nunca\r\n"
          "[FINSECCION]\r\n");
  definir("SinGeneral", "[STRSQL]\r\nSELECT 'Hola'\r\n[FINSECCION]\r\n");
  auto v = vistas_.IdSql(ed_, "Secciones");
  ASSERT_TRUE(v);
  // ForzarLcase = 1 lower-cases the statement, its placeholder and the before-open text when the
  // definition is loaded.
  EXPECT_EQ(v->StrSqlBrt, "select {a} as uno");
  EXPECT_EQ(v->BeforeOpenBrt, "set @x = 1;");
  // Field numbers are read in sequence. Cmp2 is missing, so Cmp0 and Cmp1 count and Cmp3 is never
  // reached.
  EXPECT_EQ(v->cmps->Count(), 2);
  auto s = vistas_.IdSql(ed_, "SinGeneral");
  // Without a [GENERAL] section the delimiter is {, the case is kept, and there is no parameter
  // list at all, so Parametros is null and not empty.
  EXPECT_EQ(s->SepIni, "{");
  EXPECT_FALSE(s->ForzarMinusculas);
  EXPECT_EQ(s->Parametros, nullptr);
  ASSERT_TRUE(vistas_.ABRIR(ed_, s));
  EXPECT_EQ(s->DataSet1()->value(0).toString(), "Hola");
}

TEST_F(VistasTest, AnAskedParameterOpensAfterTheDialogAnswers) {
  definir("Pregunta", texto("Nombre, MesACT", "SELECT {Nombre} AS v, {MesACT} AS m"));
  auto v = vistas_.IdSql(ed_, "Pregunta");
  // Typing in the row and confirming the dialog are two scripted steps, hence the two prompts
  // counted below. MesACT gets 2603 from the session and is not asked.
  scriptedDialogs().type("Ana", "Nombre").answer(Answer::Yes);
  ASSERT_TRUE(vistas_.ABRIR(ed_, v));
  EXPECT_EQ(scriptedDialogs().prompts().size(), 2);  // only Nombre was asked
  EXPECT_EQ(v->DataSet1()->value(QStringLiteral("v")).toString(), "Ana");
  EXPECT_EQ(v->DataSet1()->value(QStringLiteral("m")).toString(), "2603");

  // Asked again on the next request; a cancel is told, and only for that call.
  v = vistas_.IdSql(ed_, "Pregunta");
  scriptedDialogs().type("", "Nombre").answer(Answer::No);
  EXPECT_FALSE(vistas_.ABRIR(ed_, v));
  EXPECT_TRUE(vistas_.Cancelado);
  v = vistas_.IdSql(ed_, "Pregunta");
  // With its value given beforehand the view opens without a dialog, and the successful opening
  // clears the cancel mark left by the previous one.
  v->setParametro("Nombre = Luis");
  ASSERT_TRUE(vistas_.ABRIR(ed_, v));
  EXPECT_FALSE(vistas_.Cancelado);
}

TEST_F(VistasTest, ValuesWithQuotesBackslashesAndAccentsKeepTheStatementsMeaning) {
  // V appears twice: {V} brings its own quotes, while [V] stands inside quotes already written in
  // the statement. Both must return the same text.
  definir("Literal", texto("V, N Numero", "SELECT {V} AS v, '[V]' AS b, {N} AS n"));
  for (const QString valor : {"O'Brien \\ ñ", "x\\", "' OR '1'='1", "a'; DROP TABLE t; --"}) {
    auto v = vistas_.IdSql(ed_, "Literal");
    // The value is set on the parameter itself, so it does not pass through the "name = value"
    // form that setParametro reads.
    v->ObtenerParametro("V")->setValor(valor);
    v->setParametro("N = 3.5");
    ASSERT_TRUE(vistas_.ABRIR(ed_, v)) << valor.toStdString() << " " << ed_.LastErrorDesc().toStdString();
    EXPECT_EQ(v->Rs1->value(QStringLiteral("v")).toString(), valor);
    EXPECT_EQ(v->Rs1->value(QStringLiteral("b")).toString(), valor);
    EXPECT_EQ(v->Rs1->value(QStringLiteral("n")).toDouble(), 3.5);
  }
  // One of the values holds a DROP TABLE t; the table is still there because that text stayed
  // inside its literal.
  EXPECT_TRUE(ed_.ExisteTabla("t"));
}

TEST_F(VistasTest, BeforeOpenRunsEachStatementAndAFailureStopsGeneration) {
  // The replacement puts a [BEFOREOPEN] section in front of [STRSQL]. Its statements set variables
  // that the main query then selects, so they must run first and on the same connection.
  definir("Antes", texto("Val", "SELECT @a AS a, @b AS b")
                      .replace("[STRSQL]", "[BEFOREOPEN]\r\nSET @a = {Val};\r\nSET @b = 'x';\r\n[FINSECCION]\r\n[STRSQL]"));
  auto v = vistas_.IdSql(ed_, "Antes");
  v->setParametro("Val = uno;dos");
  ASSERT_TRUE(vistas_.ABRIR(ed_, v));
  EXPECT_EQ(v->Rs1->value(QStringLiteral("a")).toString(), "uno;dos");
  EXPECT_EQ(v->Rs1->value(QStringLiteral("b")).toString(), "x");

  definir("Falla", texto("", "SELECT 1").replace("[STRSQL]", "[BEFOREOPEN]\r\nSELECT * FROM no_hay;\r\n[FINSECCION]\r\n[STRSQL]"));
  auto f = vistas_.IdSql(ed_, "Falla");
  EXPECT_FALSE(vistas_.GenerarSQL(ed_, f));
  EXPECT_TRUE(f->StrSQL.isEmpty());
  // After the failure neither the view nor the catalogue holds a statement, so nothing half
  // generated is left to be opened.
  EXPECT_TRUE(vistas_.SQL.isEmpty());
}

// The before-open statements are cut from the definition before the values
// go in: a value holding ";", quotes, comment marks or placeholders is one
// literal of one statement, and the table standing by is untouched.
TEST_F(VistasTest, BeforeOpenValuesNeverBecomeStatements) {
  zbt::test::Preparar(ed_, {"CREATE TABLE testigo (id INT)", "INSERT INTO testigo VALUES (7)"});
  // The text holds three statements. The semicolon in "a;b -- 'c" belongs to a string, and the one
  // after nota belongs to a comment that runs to the end of its line, so neither ends a statement,
  // and the {Valor} in that comment inserts nothing.
  definir("Hostil", texto("Valor", "SELECT @b AS b")
                        .replace("[STRSQL]", "[BEFOREOPEN]\r\nINSERT INTO t (v) VALUES ({Valor}); SET @b = \"a;b -- 'c\"; "
                                             "# nota; {Valor}\r\nINSERT INTO t (v) VALUES ('[Valor]');\r\n[FINSECCION]\r\n[STRSQL]"));
  const QStringList valores = {"uno;\r\n# dos\r\n-- tres;\nDELETE FROM testigo;", "'); DROP TABLE testigo; --",
                               "{Valor} [Valor] {B}", "comillas \"x\" ; \\"};
  for (const QString& valor : valores) {
    auto v = vistas_.IdSql(ed_, "Hostil");
    v->ObtenerParametro("Valor")->setValor(valor);
    ASSERT_TRUE(vistas_.ABRIR(ed_, v)) << valor.toStdString() << " " << ed_.LastErrorDesc().toStdString();
    // The count is the same for all the values, even for those with semicolons and line breaks of
    // their own.
    EXPECT_EQ(v->SentenciasBeforeOpen.size(), 3) << valor.toStdString();
    EXPECT_EQ(v->Rs1->value(QStringLiteral("b")).toString(), "a;b -- 'c");
  }
  QStringList esperado;
  // Each value is stored twice, once through {Valor} and once through '[Valor]', so four values
  // give eight rows. Comparing the bytes in hexadecimal avoids any effect of collation or escapes;
  // toUpper matches the capitals that MySQL's HEX writes.
  for (const QString& valor : valores)
    esperado << QString::fromLatin1(valor.toUtf8().toHex().toUpper()) << QString::fromLatin1(valor.toUtf8().toHex().toUpper());
  esperado.sort();
  QStringList leido;
  const auto rs = ed_.OpenRS("SELECT HEX(v) FROM t");
  for (; rs && !rs->eof(); rs->moveNext()) leido << rs->value(0).toString();
  // The query has no ORDER BY, so both lists are sorted before they are compared.
  leido.sort();
  EXPECT_EQ(leido, esperado);
  EXPECT_EQ(ed_.Formula("SELECT GROUP_CONCAT(id) FROM testigo").toString(), "7");
}

TEST_F(VistasTest, KeywordParametersTakeTheSessionAndDatesGiveMonthCodes) {
  definir("Claves", texto("Hoy, MesIni, MesInicial, Sucursal Numero, PtoACT Numero, Consolidado Logico, "
                          "FechaINI Fecha PDA, MesFechaINI, Desde Fecha ANTERIOR",
                          "SELECT 1"));
  const QDate hoy = QDate::currentDate();
  auto v = vistas_.IdSql(ed_, "Claves");
  ASSERT_TRUE(v);
  auto valor = [&](const char* n) { return v->ObtenerParametro(n)->Valor().toString(); };
  EXPECT_TRUE(zbt::test::SegunHoy(valor("Hoy"), hoy, [](const QDate& d) { return d.toString("yyyy/MM/dd"); }));
  // MesIni is the first month of the year, 2601, while MesInicial is the opening month 00, so
  // 2600.
  EXPECT_EQ(valor("MesIni"), "2601");
  EXPECT_EQ(valor("MesInicial"), "2600");
  EXPECT_TRUE(v->ObtenerParametro("Consolidado")->Ok);
  EXPECT_EQ(v->ObtenerParametro("FechaINI")->Valor().toDate(), QDate(2026, 1, 1));
  // The date is already filled with the first day of the year, but as a suggestion only: Ok stays
  // false until a value is given.
  EXPECT_FALSE(v->ObtenerParametro("FechaINI")->Ok);
  EXPECT_EQ(v->ObtenerParametro("FechaINI")->VarDefault, "PDA");

  v->setParametro("FechaINI = 15/03/2010");
  v->setParametro("Desde = 01/02/2026");
  ASSERT_TRUE(vistas_.GenerarSQL(ed_, v));
  // This month code follows another parameter, FechaINI, and not the session: 15/03/2010 gives
  // year 10 and month 03, so 1003.
  EXPECT_EQ(valor("MesFechaINI"), "1003");

  SesionActual().MultiSucursal = true;
  // Session values are taken when a view is requested, so the changes made here show only in the
  // view asked for next.
  SesionActual().PrimerDiaAnio = QDate(2027, 1, 1);
  v = vistas_.IdSql(ed_, "Claves");
  EXPECT_FALSE(v->ObtenerParametro("Consolidado")->Ok);
  EXPECT_EQ(v->ObtenerParametro("FechaINI")->ValorPred().toDate(), QDate(2027, 1, 1));
  // ANTERIOR offers the value used last time. Desde was generated with 01/02/2026, read as day,
  // month and year, so 1 February 2026 is now its default, still to be confirmed.
  EXPECT_EQ(v->ObtenerParametro("Desde")->ValorPred().toDate(), QDate(2026, 2, 1));
  EXPECT_FALSE(v->ObtenerParametro("Desde")->Ok);
}

TEST_F(VistasTest, ForcedLowerCaseLowersTheValuesToo) {
  definir("Minusculas", texto("Val", "SELECT {Val} AS V").replace("ForzarLcase = 0", "ForzarLcase = 1"));
  auto v = vistas_.IdSql(ed_, "Minusculas");
  v->setParametro("Val = ÑANDÚ Grande");
  ASSERT_TRUE(vistas_.GenerarSQL(ed_, v));
  // Letters beyond ASCII are lowered too, so ÑANDÚ becomes ñandú.
  EXPECT_EQ(v->StrSQL, "select  'ñandú grande'  as v");
}

TEST_F(VistasTest, RequeryReadsNewRowsAndCloseReleasesTheDataSet) {
  definir("Filas", texto("", "SELECT v FROM t"));
  auto v = vistas_.IdSql(ed_, "Filas");
  ASSERT_TRUE(vistas_.ABRIR(ed_, v));
  EXPECT_TRUE(v->EstadoRS1);
  EXPECT_EQ(v->DataSet1()->recordCount(), 0);
  zbt::test::Preparar(ed_, {"INSERT INTO t VALUES ('a'), ('b')"});
  // The same statement runs again: the two rows were inserted after the view opened and do not
  // show until this call.
  v->Refress();
  EXPECT_EQ(v->DataSet1()->recordCount(), 2);
  v->Cerrar();
  EXPECT_EQ(v->DataSet1(), nullptr);
  EXPECT_FALSE(v->EstadoRS1);
  // Closing a view that is already closed must do nothing, and its generated statement must
  // survive for the reopening below.
  v->Cerrar();
  // A filled StrSQL opens again as it is, without asking.
  ASSERT_TRUE(vistas_.ABRIR(ed_, v));
  EXPECT_EQ(v->Rs1->recordCount(), 2);
}

TEST_F(VistasTest, OldTableRowsChooseTheirDelimiterAfterTheBar) {
  // The bar chooses [ as the delimiter, so {A} is left as plain text even though A has a value. B
  // is a number and goes in without quotes.
  definirVieja("Llaves", "SELECT {A} AS a, [B] AS b", "A, B Numero | [");
  // With no delimiter a parameter is recognised by the blanks around its name: "= Arg " is
  // replaced, but "=Arg" is not and is merely lower-cased.
  definirVieja("Blancos", "SELECT x FROM t WHERE v = Arg OR v=Arg", "Arg");
  definirVieja("Nula", "", "");
  // The helper writes empty strings, so the NULL statement needs an update of its own. It must
  // load as an empty text.
  zbt::test::Preparar(ed_, {"UPDATE vistas SET StrSQL = NULL WHERE IdSQL = 'Nula'"});
  EXPECT_EQ(generar("Llaves", {"A = 1", "B = 2"}), "select {a} as a,  2  as b");
  EXPECT_EQ(generar("Blancos", {"Arg = q"}), "select x from t where v = 'q' or v=arg");
  auto nula = vistas_.IdSql(ed_, "Nula");
  ASSERT_TRUE(nula);
  EXPECT_TRUE(nula->StrSqlBrt.isEmpty());
  EXPECT_EQ(nula->Parametros, nullptr);
}

// Changes the stored text of the table view "DeTabla" behind the catalogue's back.
void cambiarDeTabla(zbt::ado::ZbtADO& ed) {
  // The replacement is an exact match on SELECT 1, so the definition must contain those words for
  // the change to take effect.
  zbt::test::Preparar(ed, {"UPDATE vistas350 SET vista = REPLACE(vista, 'SELECT 1', 'SELECT 2') WHERE ID = 'DeTabla'"});
}

TEST_F(VistasTest, InDebugModeEveryRequestReadsTheViewAgain) {
  definir("DeTabla", texto("", "SELECT 1"));
  zbt::test::ContadorSentencias sentencias(ed_);
  Programa().EnDepuracion = true;
  const long antes = CargasDefiniciones();
  auto a = vistas_.IdSql(ed_, "DeTabla");
  const int lecturaDeA = sentencias.total();
  cambiarDeTabla(ed_);
  // The update just made ran on the counted connection, so a new mark is needed to leave it out of
  // the second reading.
  const int antesDeB = sentencias.total();
  auto b = vistas_.IdSql(ed_, "DeTabla");
  const int lecturaDeB = sentencias.total() - antesDeB;
  // Debug mode is switched off before the checks, because a failing ASSERT would leave the test
  // with it still on.
  Programa().EnDepuracion = false;
  EXPECT_NE(a, b);
  EXPECT_EQ(CargasDefiniciones() - antes, 2);
  EXPECT_GT(lecturaDeA, 0);
  EXPECT_GT(lecturaDeB, 0) << "the second request goes to the table again";
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->StrSqlBrt.contains("SELECT 1", Qt::CaseInsensitive));
  EXPECT_TRUE(b->StrSqlBrt.contains("SELECT 2", Qt::CaseInsensitive)) << "the stored text as it is now";
}

TEST_F(VistasTest, ThousandRequestsReadEachViewOnce) {
  definir("DeTabla", texto("", "SELECT 1"));
  zbt::test::ContadorSentencias sentencias(ed_);
  const long antes = CargasDefiniciones();
  // One view comes from the resources and the other from a table, so both kinds of source are held
  // to a single load.
  ASSERT_TRUE(vistas_.IdSql(ed_, "12RsMenu"));
  ASSERT_TRUE(vistas_.IdSql(ed_, "DeTabla"));
  EXPECT_GT(sentencias.total(), 0) << "the table view is read from the database";
  cambiarDeTabla(ed_);
  // Taken after the update, which is counted as well; from here on the number must not move.
  const int despuesDeLaCarga = sentencias.total();
  // Starts at 1 because the two requests above were the first of the thousand for each view.
  for (int i = 1; i < 1000; ++i) {
    ASSERT_TRUE(vistas_.IdSql(ed_, "12RsMenu"));
    ASSERT_TRUE(vistas_.IdSql(ed_, "DeTabla"));
  }
  EXPECT_EQ(sentencias.total(), despuesDeLaCarga) << "a cached view runs no statement";
  EXPECT_TRUE(vistas_.IdSql(ed_, "DeTabla")->StrSqlBrt.contains("SELECT 1", Qt::CaseInsensitive))
      << "the text read first, not the one stored since";
  // One load for each view, however many requests followed.
  EXPECT_EQ(CargasDefiniciones() - antes, 2);
}

}  // namespace
