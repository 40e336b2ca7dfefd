/*
 * Checks how a script is cut into statements and what running it leaves in the database. The first
 * tests need no server and compare the pieces the two cutting functions return. The others send
 * scripts through ExecuteScript against a small table whose primary key makes a repeated id fail,
 * then compare the report, the ok flag and the surviving rows. Line numbers in pieces and reports
 * count from 0.
 */
#include "libs/ZbtAdoDB/GuionSQL.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "EntornoPrueba.h"

using namespace zbt::ado;

namespace {

// Keeps only the text of each piece; the line and the routine mark are checked separately below.
QStringList Textos(const QString& guion) {
  QStringList out;
  for (const auto& s : DividirGuion(guion)) out << s.texto;
  return out;
}

TEST(GuionSQL, CutsStatementsByItsConventions) {
  struct Caso { const char* nombre; QString guion; QStringList esperadas; };
  // A statement ends at a ";" that closes its line, not counting a comment that ends on that same
  // line. Its lines are trimmed and joined with CR LF, while literals and routine blocks keep
  // their inner blanks. Comments before a statement go, those inside it stay. SELECT 4 in the
  // "comment after the end" case is dropped because its comment runs on to the next line.
  const Caso casos[] = {
      {"one line each, CR LF", QStringLiteral("SELECT 1;\r\nSELECT 2;\r\n"), {QStringLiteral("SELECT 1;"), QStringLiteral("SELECT 2;")}},
      {"LF line ends too", QStringLiteral("SELECT 1;\nSELECT 2;"), {QStringLiteral("SELECT 1;"), QStringLiteral("SELECT 2;")}},
      {"multi-line joined with CR LF", QStringLiteral("UPDATE t\n  SET a = 1\n  WHERE b;"),
       {QStringLiteral("UPDATE t\r\nSET a = 1\r\nWHERE b;")}},
      {"comments of every kind", QStringLiteral("# uno;\n-- dos;\n/* tres\n cuatro; */ SELECT 3;\n/* x */\nSELECT 4;"),
       {QStringLiteral("SELECT 3;"), QStringLiteral("SELECT 4;")}},
      {"marker at line start is text", QStringLiteral("/*IGNOREERROR*/ INSERT INTO t VALUES (1);"),
       {QStringLiteral("/*IGNOREERROR*/ INSERT INTO t VALUES (1);")}},
      {"routine block sent whole with indentation",
       QStringLiteral("#RUTINA\nCREATE PROCEDURE p()\nBEGIN\n  # fuera\n  SELECT 1;\n  SELECT 2;\nEND;\n#FINRUTINA x\n"),
       {QStringLiteral("CREATE PROCEDURE p()\r\nBEGIN\r\n  # fuera\r\n  SELECT 1;\r\n  SELECT 2;\r\nEND;")}},
      {"client delimiter form", QStringLiteral("#RUTINA\nDELIMITER $$\nCREATE FUNCTION f() RETURNS INT\nBEGIN\n  RETURN 1;\nEND$$\n"
                                               "CREATE PROCEDURE q() BEGIN SELECT 1; END $$\nDELIMITER ;\n#FINRUTINA\nSELECT 9;"),
       {QStringLiteral("CREATE FUNCTION f() RETURNS INT\r\nBEGIN\r\n  RETURN 1;\r\nEND"),
        QStringLiteral("CREATE PROCEDURE q() BEGIN SELECT 1; END"), QStringLiteral("SELECT 9;")}},
      {"lower-case keyword is a comment", QStringLiteral("#rutina\nSELECT 1;"), {QStringLiteral("SELECT 1;")}},
      {"unfinished statement and block dropped", QStringLiteral("SELECT 1;\nSELECT 2\n#RUTINA\nBEGIN END"), {QStringLiteral("SELECT 1;")}},
      {"byte-order mark dropped", QChar(0xFEFF) + QStringLiteral("SELECT 1;"), {QStringLiteral("SELECT 1;")}},
      // A literal is text as written: its ";" line ends, its "#" and "--"
      // lines, its blanks and its very line ends stay in it.
      {"literal over lines", QStringLiteral("INSERT INTO t VALUES ('uno;\r\n# dos\n  -- tres;\n#RUTINA\n', 1);\nSELECT 2;"),
       {QStringLiteral("INSERT INTO t VALUES ('uno;\r\n# dos\n  -- tres;\n#RUTINA\n', 1);"), QStringLiteral("SELECT 2;")}},
      {"blanks inside a literal stay", QStringLiteral("  INSERT INTO t VALUES ('a  \r\n  b  ');  \nSELECT 2;  "),
       {QStringLiteral("INSERT INTO t VALUES ('a  \r\n  b  ');"), QStringLiteral("SELECT 2;")}},
      {"doubled quotes and other quotes", QStringLiteral("SELECT 'it''s;\n', \"a\"\"b;\n\", `c;\nd`;\nSELECT 3;"),
       {QStringLiteral("SELECT 'it''s;\n', \"a\"\"b;\n\", `c;\nd`;"), QStringLiteral("SELECT 3;")}},
      {"a ; in a comment ends nothing",
       QStringLiteral("UPDATE t SET a = 1 -- it's;\n  WHERE b = 2 # done;\n AND c = 3 /* x;\n y; */ ;"),
       {QStringLiteral("UPDATE t SET a = 1 -- it's;\r\nWHERE b = 2 # done;\r\nAND c = 3 /* x;\r\n y; */ ;")}},
      {"a comment after the end", QStringLiteral("SELECT 1; -- uno;\nSELECT 2; # dos\nSELECT 3; /* tres */\nSELECT 4; /* x\n*/"),
       {QStringLiteral("SELECT 1; -- uno;"), QStringLiteral("SELECT 2; # dos"), QStringLiteral("SELECT 3; /* tres */")}},
      {"literal inside a routine", QStringLiteral("#RUTINA\nCREATE PROCEDURE p() SELECT 'a\n#FINRUTINA\n';\n#FINRUTINA"),
       {QStringLiteral("CREATE PROCEDURE p() SELECT 'a\n#FINRUTINA\n';")}},
  };
  for (const Caso& c : casos) EXPECT_EQ(Textos(c.guion), c.esperadas) << c.nombre;
  const auto s = DividirGuion(QStringLiteral("SELECT 1;\n\n#RUTINA\nX\n#FINRUTINA"));
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].linea, 0);
  EXPECT_EQ(s[1].linea, 4);
  EXPECT_TRUE(s[1].rutina);
}

TEST(GuionSQL, BeforeOpenStatementsAreCutAtEverySemicolonInCode) {
  const struct {
    const char* nombre;
    QString texto;
    QStringList esperadas;
  } casos[] = {
      {"several on one line", QStringLiteral("SET @a = 1; SET @b = 2;"), {QStringLiteral("SET @a = 1"), QStringLiteral(" SET @b = 2")}},
      {"quotes of every kind", QStringLiteral("SET @a = 'x;y'; SET @b = \"p;\"\"q\";SELECT `c;d`"),
       {QStringLiteral("SET @a = 'x;y'"), QStringLiteral(" SET @b = \"p;\"\"q\""), QStringLiteral("SELECT `c;d`")}},
      {"comments hold no statement", QStringLiteral("# uno; dos\nSET @a = 1; -- tres;\n/* cuatro; */;\r\n"),
       {QStringLiteral("# uno; dos\nSET @a = 1")}},
      {"executable comment is code", QStringLiteral("/*!40101 SET @a = 1 */;"), {QStringLiteral("/*!40101 SET @a = 1 */")}},
  };
  for (const auto& c : casos) EXPECT_EQ(DividirSentencias(c.texto), c.esperadas) << c.nombre;
}

// The table is InnoDB because the tests depend on rollback and savepoints, which need a
// transactional engine.
class GuionServidor : public zbt::test::PruebaConEntorno {
 protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    if (!IsSkipped() && !HasFatalFailure())
      zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB")});
  }
  // Counts through the session of ed_, so rows not yet committed would be included; the count
  // alone does not prove that a transaction has ended.
  int Filas() { return ed_.Formula(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(); }
};

TEST_F(GuionServidor, AFailingThirdStatementLeavesNoRow) {
  bool ok = true;
  const QString informe = ed_.ExecuteScript({}, QStringLiteral("INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n"
                                                               "INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (4);"),
                                            ok, true);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(informe.startsWith(QStringLiteral("Error Ejecutando Script (No se afecto ningun Registro): ")));
  EXPECT_TRUE(informe.contains(QStringLiteral("/****  Error en linea: 2    *****/\r\nINSERT INTO t VALUES (1);")));
  EXPECT_EQ(Filas(), 0);
  EXPECT_TRUE(SinTransaccionAbierta(*server_, ed_));
  // Without all-or-nothing the others stay and the run finishes.
  const QString otro = ed_.ExecuteScript({}, QStringLiteral("INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (1);\n"
                                                            "INSERT INTO t VALUES (3)/*IGNOREERROR*/;\nINSERT INTO t VALUES (3)/*IGNOREERROR*/;"),
                                         ok, false);
  EXPECT_TRUE(ok);
  // Three of the four count: the inserts of 1 and 3, and the repeated 3, whose failure is declared
  // as expected. The unmarked repeat of 1 is left out of the count but does not turn ok to false.
  // Rows 1 and 3 remain.
  EXPECT_TRUE(otro.startsWith(QStringLiteral("Sentencias Ejecutadas: 3\r\n"))) << otro.toStdString();
  EXPECT_EQ(Filas(), 2);
}

TEST_F(GuionServidor, InsideAnOpenTransactionASavepointUndoesOnlyTheScript) {
  ASSERT_TRUE(ed_.BEGIN());
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (10)")));
  bool ok = true;
  // Row 11 goes in and the repeated 10 fails. Undoing the whole transaction would also lose the
  // caller's own row 10, so only the script's part is undone and the transaction stays open for
  // the caller to commit.
  ed_.ExecuteScript({}, QStringLiteral("INSERT INTO t VALUES (11);\nINSERT INTO t VALUES (10);"), ok, true);
  EXPECT_FALSE(ok);
  ASSERT_TRUE(ed_.TransaccionIniciada());
  ASSERT_TRUE(ed_.COMMIT());
  EXPECT_EQ(Filas(), 1);
}

TEST_F(GuionServidor, DdlReportsWhatWasCommitted) {
  bool ok = true;
  const QString informe = ed_.ExecuteScript(
      {}, QStringLiteral("INSERT INTO t VALUES (1);\nCREATE TABLE u (x INT);\nINSERT INTO t VALUES (2);\nINSERT INTO t VALUES (2);"),
      ok, true);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(informe.contains(QStringLiteral("hasta la linea 1"))) << informe.toStdString();
  EXPECT_EQ(Filas(), 1);  // the row before the DDL stays, the one after is undone
  EXPECT_TRUE(ed_.ExisteTabla(QStringLiteral("u")));
}

TEST_F(GuionServidor, ScriptFilesInWindows1252AreRead) {
  QTemporaryDir dir;
  const QString ruta = dir.filePath(QStringLiteral("guion.sql"));
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The byte F1 is ñ in Windows-1252 and, followed by o, is not valid UTF-8, so reading the file
  // as UTF-8 would spoil the word. The o also ends the hex escape; a hex digit in its place would
  // be taken as part of it.
  f.write("CREATE TABLE n (t VARCHAR(10));\r\nINSERT INTO n VALUES ('a\xf1o');\r\n");
  // Closing writes out the buffered bytes before ExecuteScript opens the file by its path.
  f.close();
  bool ok = false;
  ed_.ExecuteScript(ruta, {}, ok, false);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ed_.Formula(QStringLiteral("SELECT t FROM n")).toString(), QStringLiteral("año"));
}

TEST_F(GuionServidor, ATemporaryCopyNeverTouchesThePermanentTable) {
  ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("INSERT INTO t VALUES (7)")));
  bool ok = false;
  // The script runs twice with "t" as the table to redirect, so its statements work on t_tmp. The
  // count is 2 after each run and not 4, which shows that the second run starts from a new copy.
  for (int vez = 0; vez < 2; ++vez) {
    ed_.ExecuteScript({}, QStringLiteral("create table `t` (id INT);\nINSERT INTO `t` VALUES (1), (2);"), ok, false, {},
                      false, false, nullptr, QStringLiteral("t"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(ed_.Formula(QStringLiteral("SELECT COUNT(*) FROM t_tmp")).toInt(), 2);
  }
  // The ids come back joined in one text, so "7" proves both that the original row is still there
  // and that 1 and 2 were not added.
  EXPECT_EQ(ed_.Formula(QStringLiteral("SELECT GROUP_CONCAT(id) FROM t")).toString(), QStringLiteral("7"));
}

TEST_F(GuionServidor, RoutinesInBothFormsLoad) {
  bool ok = false;
  // The first block relies on the routine keywords to protect its inner semicolons, the second on
  // a client delimiter. The procedure also returns a result set, which has to be read to its end
  // before the connection can take another statement.
  const QString informe = ed_.ExecuteScript(
      {}, QStringLiteral("#RUTINA\nCREATE FUNCTION doble(x INT) RETURNS INT\nBEGIN\n  DECLARE y INT;\n  SET y = x * 2;\n  RETURN y;\nEND;\n#FINRUTINA\n"
                         "#RUTINA\nDELIMITER $$\nCREATE PROCEDURE meter(x INT)\nBEGIN\n  INSERT INTO t VALUES (x);\n  SELECT x;\nEND$$\nDELIMITER ;\n#FINRUTINA\n"
                         "CALL meter(doble(21));"),
      ok, true);
  EXPECT_TRUE(ok) << informe.toStdString();
  // doble(21) is 42 and meter inserts it, so this value appears only if both routines were created
  // and ran.
  EXPECT_EQ(ed_.Formula(QStringLiteral("SELECT MAX(id) FROM t")).toInt(), 42);
}

}  // namespace
