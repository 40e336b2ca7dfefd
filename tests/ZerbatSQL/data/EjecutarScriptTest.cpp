/*
 * Runs script files through EjecutarScript against a test server and compares the returned report,
 * the ok flag and the rows left in the tables. The fixture creates table t, Archivo writes the
 * script to a temporary file, and Filas reads the outcome back. Failures are tried both statement
 * by statement and as all or nothing, alone and inside a transaction of the caller. When a grid is
 * passed, the statements are listed there and none is run, so an in-memory grid stands in for the
 * control.
 */
#include "ZerbatSQL/data/EjecutarScript.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QVector>

#include "EntornoPrueba.h"
#include "ZerbatSQL/data/GrillaScript.h"
#include "platform/vb/Strings.h"


namespace {

using zbt::vb::kCrLf;

// A grid of one fixed row and one fixed column, as the preview uses it.
class GrillaMemoria : public GrillaScript {
 public:
  // Starts with the fixed row alone: two empty cells, number and text, and a height of 240.
  GrillaMemoria() { celdas_.resize(1, QStringList{QString(), QString()}); alturas_.resize(1, 240); }
  int Rows() const override { return int(celdas_.size()); }
  // New rows need both cells filled in, since the setters index columns 0 and 1 directly and do
  // not grow a row.
  void setRows(int n) override {
    celdas_.resize(n, QStringList{QString(), QString()});
    alturas_.resize(n, 240);
  }
  int FixedRows() const override { return 1; }
  int FixedCols() const override { return 1; }
  void setRow(int f) override { fila_ = f; }
  void setCol(int c) override { col_ = c; }
  // Writes to the current cell, so setRow and setCol must have chosen it first; until then it is
  // cell 0,0.
  void setText(const QString& t) override { celdas_[fila_][col_] = t; }
  QString TextMatrix(int f, int c) const override { return celdas_[f][c]; }
  void setTextMatrix(int f, int c, const QString& t) override { celdas_[f][c] = t; }
  int RowHeight(int f) const override { return alturas_[f]; }
  void setRowHeight(int f, int h) override { alturas_[f] = h; }
  int CellHeight() const override { return alturas_[fila_]; }
  // Text and height are appended together, because the same row number indexes both lists.
  void AddItem(const QString& primera) override {
    celdas_.push_back(QStringList{primera, QString()});
    alturas_.push_back(240);
  }

 private:
  QVector<QStringList> celdas_;
  QVector<int> alturas_;
  int fila_ = 0, col_ = 0;
};

class Script : public zbt::test::PruebaConEntorno {
 protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    // A skip or fatal failure in the base set-up returns from that function alone, so it must be
    // tested here before ed_ is used.
    if (IsSkipped() || HasFatalFailure()) return;
    zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, nombre VARCHAR(30))")});
  }
  void TearDown() override {
    PruebaConEntorno::TearDown();
  }
  // Gives each script its own file name through the counter, so a test may write several. Lines
  // are joined with CRLF and none follows the last one. The file is closed when f goes out of
  // scope, before the caller opens it.
  QString Archivo(const QStringList& lineas) {
    const QString ruta = dir_.filePath(QStringLiteral("guion%1.sql").arg(++n_));
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lineas.join(kCrLf).toUtf8());
    return ruta;
  }
  // Returns the first column of the result as texts. A null recordset gives an empty list, so a
  // failed query looks the same as one without rows.
  QStringList Filas(const QString& sql) {
    QStringList filas;
    const auto rs = ed_.OpenRS(sql);
    for (; rs && !rs->eof(); rs->moveNext()) filas << rs->value(0).toString();
    return filas;
  }

  QTemporaryDir dir_;
  int n_ = 0;
};

// Comments of both kinds, a statement over several lines and a routine whose
// body holds ";" run as the script says.
TEST_F(Script, RunsStatementsCommentsAndRoutines) {
  // Three characters stand before the first "#", and the line must still count as a comment. The
  // row with id 9 lies inside a block comment that ends on the same line, and the statement for id
  // 2 begins right after a closed one. "#rutina" in lower case opens no routine.
  const QString ruta = Archivo({
      QStringLiteral("\u00EF\u00BB\u00BF# filas de prueba"),
      QStringLiteral("INSERT INTO t VALUES (1, 'uno');"),
      QStringLiteral("/* un comentario"),
      QStringLiteral("   INSERT INTO t VALUES (9, 'oculto'); */"),
      QStringLiteral("/* x */ INSERT INTO t"),
      QStringLiteral("   VALUES (2,"),
      QStringLiteral("   'dos');"),
      QStringLiteral(""),
      QStringLiteral("#RUTINA"),
      QStringLiteral("CREATE PROCEDURE agregar(p INT)"),
      QStringLiteral("BEGIN"),
      QStringLiteral("  INSERT INTO t VALUES (p, 'rutina');"),
      QStringLiteral("END"),
      QStringLiteral("#FINRUTINA"),
      QStringLiteral("#rutina is only a comment;"),
      QStringLiteral("CALL agregar(3);"),
      QStringLiteral("INSERT INTO t VALUES (4, 'sin punto y coma')"),
  });
  bool ok = false;
  // The four are the inserts of 1 and 2, the procedure and its call. The last insert has no
  // semicolon, so it is neither counted nor run and row 4 is missing below.
  EXPECT_EQ(EjecutarScript(ed_, ruta, ok), QStringLiteral("Sentencias Ejecutadas: 4") + kCrLf);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Filas(QStringLiteral("SELECT CONCAT(id, nombre) FROM t ORDER BY id")),
            (QStringList{QStringLiteral("1uno"), QStringLiteral("2dos"), QStringLiteral("3rutina")}));
}

// A literal that spans lines is data: its lines are neither statement ends,
// nor comments, nor trimmed.
TEST_F(Script, ANoteOverSeveralLinesIsStoredAsWritten) {
  zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE notas (id INT, v TEXT)")});
  // Each of these lines would mean something outside a literal: a semicolon at the end, two
  // comment marks, the end of a routine, and leading blanks that trimming would remove.
  const QStringList nota = {QStringLiteral("Nota;  "), QStringLiteral("# no es comentario"), QStringLiteral("-- tampoco;"),
                            QStringLiteral("#FINRUTINA"), QStringLiteral("   con sangría; \"comillas\" \\ fin")};
  const QString ruta = Archivo(QStringList{QStringLiteral("INSERT INTO notas VALUES (1, '") + nota.join(kCrLf) +
                                           QStringLiteral("');"),
                                           QStringLiteral("INSERT INTO notas VALUES (2, \"dobles;"),
                                           QStringLiteral("# 'simples';\");")});
  bool ok = false;
  EXPECT_EQ(EjecutarScript(ed_, ruta, ok), QStringLiteral("Sentencias Ejecutadas: 2") + kCrLf);
  // Comparing in hexadecimal shows differences in blanks and line ends that are hard to see in a
  // text. HEX answers in upper case, hence toUpper.
  const auto hex = [](const QString& v) { return QString::fromLatin1(v.toUtf8().toHex().toUpper()); };
  EXPECT_EQ(Filas(QStringLiteral("SELECT HEX(v) FROM notas ORDER BY id")),
            (QStringList{hex(nota.join(kCrLf)), hex(QStringLiteral("dobles;") + kCrLf + QStringLiteral("# 'simples';"))}));
}

TEST_F(Script, FailuresAreReportedAndAllOrNothingLeavesNothing) {
  const QStringList lineas = {
      QStringLiteral("INSERT INTO t VALUES (1, 'uno');"),
      QStringLiteral("INSERT INTO t"),
      QStringLiteral("  VALUES (1, 'repetido');"),
      QStringLiteral("INSERT INTO t VALUES (2, 'dos');"),
  };
  const QString entrada = kCrLf + QStringLiteral("/****  Error en linea: 2    *****/") + kCrLf +
                          QStringLiteral("INSERT INTO t") + kCrLf + QStringLiteral("VALUES (1, 'repetido');");
  bool ok = false;
  // Without all or nothing the run goes on after the error. Two of three statements succeed, and
  // ok stays true although the report holds an error.
  EXPECT_EQ(EjecutarScript(ed_, Archivo(lineas), ok, {}, false),
            QStringLiteral("Sentencias Ejecutadas: 2") + kCrLf + entrada);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Filas(QStringLiteral("SELECT id FROM t ORDER BY id")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

  // The table is emptied so that the first insert succeeds again and the same statement fails in
  // both runs; otherwise id 1 would already be a duplicate.
  zbt::test::Preparar(ed_, {QStringLiteral("DELETE FROM t")});
  EXPECT_EQ(EjecutarScript(ed_, Archivo(lineas), ok, {}, true),
            QStringLiteral("Error Ejecutando Script (No se afecto ningun Registro): ") + kCrLf + entrada);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(Filas(QStringLiteral("SELECT id FROM t")).isEmpty());
  EXPECT_TRUE(SinTransaccionAbierta(*server_, ed_));
}

// Inside the caller's transaction a failed all-or-nothing run takes back only
// its own statements.
TEST_F(Script, AllOrNothingInsideTheCallersTransactionKeepsTheCallersWork) {
  // Table t was created in SetUp, before this point, because creating a table commits the open
  // transaction in MySQL.
  ASSERT_TRUE(ed_.BEGIN());
  zbt::test::Preparar(ed_, {QStringLiteral("INSERT INTO t VALUES (7, 'del llamador')")});
  // Starts as true so that the false expected below must come from the call.
  bool ok = true;
  // The first insert succeeds and the second names a table that does not exist, so row 8 has to be
  // undone while row 7 stays.
  EjecutarScript(ed_, Archivo({QStringLiteral("INSERT INTO t VALUES (8, 'x');"), QStringLiteral("INSERT INTO nada VALUES (1);")}),
                 ok, {}, true);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(ed_.TransaccionIniciada());
  // The caller's transaction must still be open to be committed here; afterwards row 7 is the
  // whole table.
  ASSERT_TRUE(ed_.COMMIT());
  EXPECT_EQ(Filas(QStringLiteral("SELECT id FROM t")), QStringList{QStringLiteral("7")});
}

// The script works on a temporary copy; the permanent table of the same name
// is never dropped, also when the run is repeated.
TEST_F(Script, TemporaryCopyNeverTouchesThePermanentTable) {
  zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE prod (a INT)"), QStringLiteral("INSERT INTO prod VALUES (1)")});
  const QString ruta = Archivo({QStringLiteral("create table `prod` (a INT);"), QStringLiteral("INSERT INTO `prod` VALUES (5);")});
  // The second pass meets the prod_tmp left by the first. One row with 5 again shows that the copy
  // was made anew and not appended to.
  for (int vez = 0; vez < 2; ++vez) {
    bool ok = false;
    EXPECT_EQ(EjecutarScript(ed_, ruta, ok, QStringLiteral("prod")), QStringLiteral("Sentencias Ejecutadas: 2") + kCrLf);
    EXPECT_EQ(Filas(QStringLiteral("SELECT a FROM prod_tmp")), QStringList{QStringLiteral("5")});
  }
  EXPECT_EQ(Filas(QStringLiteral("SELECT a FROM prod")), QStringList{QStringLiteral("1")});
}

TEST_F(Script, PreviewListsStatementsWithoutRunningThem) {
  GrillaMemoria g;
  bool ok = false;
  const QString ruta = Archivo({QStringLiteral("INSERT INTO t VALUES (1, 'a');"), QStringLiteral("INSERT INTO t"),
                                QStringLiteral("VALUES (2, 'b');"), QStringLiteral("DELETE FROM `t`;")});
  // The count stays 0 because listing a statement does not count as executing it, while ok is
  // still true.
  EXPECT_EQ(EjecutarScript(ed_, ruta, ok, QStringLiteral("t"), true, &g), QStringLiteral("Sentencias Ejecutadas: 0") + kCrLf);
  EXPECT_TRUE(ok);
  ASSERT_EQ(g.Rows(), 4);
  // The name is replaced where it stands in backquotes, as in the DELETE; the bare t of the
  // inserts is listed unchanged.
  const QStringList esperadas = {QStringLiteral("INSERT INTO t VALUES (1, 'a');"),
                                 QStringLiteral("INSERT INTO t") + kCrLf + QStringLiteral("VALUES (2, 'b');"),
                                 QStringLiteral("DELETE FROM `t_tmp`;")};
  for (int f = 1; f <= 3; ++f) {
    EXPECT_EQ(g.TextMatrix(f, 0), QString::number(f));
    EXPECT_EQ(g.TextMatrix(f, 1), esperadas[f - 1]);
  }
  // The second statement holds one line break, so its row is made two lines high.
  EXPECT_EQ(g.RowHeight(2), 2 * g.RowHeight(1));
  EXPECT_TRUE(Filas(QStringLiteral("SELECT id FROM t")).isEmpty());
}

TEST_F(Script, ExtraTextRunsAfterTheFile) {
  bool ok = false;
  // The result also proves the order: had the UPDATE run first, it would have met an empty table
  // and the name would still be "archivo".
  EXPECT_EQ(EjecutarScript(ed_, Archivo({QStringLiteral("INSERT INTO t VALUES (1, 'archivo');")}), ok, {}, true, nullptr,
                           QStringLiteral("UPDATE t SET nombre = 'extra';")),
            QStringLiteral("Sentencias Ejecutadas: 2") + kCrLf);
  EXPECT_EQ(Filas(QStringLiteral("SELECT nombre FROM t")), QStringList{QStringLiteral("extra")});
}

TEST_F(Script, NothingToRunEndsWell) {
  const QString vacio = Archivo({QStringLiteral("  ")});
  // An empty path, a missing file and a file of blanks are all treated as a script without
  // statements, not as an error.
  for (const QString& ruta : {QString(), dir_.filePath(QStringLiteral("no-existe.sql")), vacio}) {
    bool ok = false;
    EXPECT_EQ(EjecutarScript(ed_, ruta, ok), QStringLiteral("Sentencias Ejecutadas: 0") + kCrLf) << ruta.toStdString();
    EXPECT_TRUE(ok);
  }
}

}  // namespace
