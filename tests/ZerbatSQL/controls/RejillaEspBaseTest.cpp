// The grid over recordsets of a scratch company: every column type at its
// extremes shown as a cell text, the rows reopened from their source after
// another workstation wrote, a source that no longer opens, and cell texts put
// into statements the server runs as one literal each.
#include <gtest/gtest.h>

#include "SesionEmpresa.h"
#include "ZerbatSQL/controls/RejillaEsp.h"

using zbt::test::scriptedDialogs;
using zbt::ui::Answer;

namespace {

class RejillaEspBase : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("rej"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    rej_.setEntornoDatos(ed_);
  }
  // The grid on a statement of the session's environment.
  void Mostrar(const QString& sql) {
    rs_ = ed_.OpenRS(sql);
    ASSERT_TRUE(rs_) << ed_.LastErrorDesc().toStdString();
    rej_.Cargar(rs_);
  }
  RejillaEsp rej_;
  zbt::recordset::RecordsetPtr rs_;
};

const QString kTexto = QStringLiteral("O'Brien; -- {X} [X]\nsegunda \"línea\"");

TEST_F(RejillaEspBase, EveryColumnTypeAtItsExtremesReadsAsItsCellText) {
  Preparar({"CREATE TABLE rej_tipos (Id INT PRIMARY KEY, bi BIGINT, ti TINYINT UNSIGNED, de DECIMAL(65,30), "
            "cu DECIMAL(19,4), db DOUBLE, dt DATETIME(3), d DATE, t TIME, b BIT(1), tx TEXT, vb VARBINARY(10))",
            "INSERT INTO rej_tipos VALUES (1, -9223372036854775808, 255, "
            "99999999999999999999999999999999999.999999999999999999999999999999, 999999999999999.9999, "
            "1.7976931348623157e308, '9999-12-31 23:59:59.999', '1000-01-01', '23:59:59', b'1', '" +
                QString(kTexto).replace("'", "''") + "', 'abc')",
            "INSERT INTO rej_tipos VALUES (2, 9223372036854775807, 0, -0.000000000000000000000000000001, "
            "-999999999999999.9999, -2.2250738585072014e-308, '1000-01-01 00:00:00', '9999-12-31', '00:00:00', b'0', "
            "'', '')",
            "INSERT INTO rej_tipos (Id) VALUES (3)"});
  Mostrar(QStringLiteral("SELECT * FROM rej_tipos ORDER BY Id"));
  const CeldasRejilla& g = rej_.Celdas();
  ASSERT_EQ(g.Rows(), 4);
  ASSERT_EQ(g.Cols(), 14);
  const QStringList titulos{"Id", "bi", "ti", "de", "cu", "db", "dt", "d", "t", "b", "tx", "vb"};
  const QList<QStringList> filas{
      {"1", "-9223372036854775808", "255", "99999999999999999999999999999999999.999999999999999999999999999999",
       "999999999999999.9999", "1.79769313486232E+308", "31/12/9999 23:59:59", "01/01/1000", "23:59:59", "-1", kTexto,
       "abc"},
      {"2", "9223372036854775807", "0", "-0.000000000000000000000000000001", "-999999999999999.9999",
       "-2.2250738585072E-308", "01/01/1000", "31/12/9999", "00:00:00", "0", "", ""},
      {"3", "", "", "", "", "", "", "", "", "", "", ""},
  };
  for (int c = 1; c <= 12; ++c) EXPECT_EQ(g.TextMatrix(0, c), titulos.at(c - 1));
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 12; ++c) {
      SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(r).arg(titulos.at(c - 1)).toStdString());
      EXPECT_EQ(g.TextMatrix(r, c), filas.at(r - 1).at(c - 1));
    }
  // The amounts beyond the currency type add up exactly; their sum fits it.
  EXPECT_EQ(rej_.SubTotal(1, 4).toString(), "0");
  EXPECT_EQ(rej_.SubTotal(2, 4).toString(), "2");
  EXPECT_EQ(rej_.SubTotal(1, 3).toString(), "0") << "beyond the currency range";
  EXPECT_EQ(rej_.SubTotal(2, 3).toString(), "2");
  EXPECT_EQ(rej_.SubTotal(1, 9).toString(), "-1") << "flags count as -1 and 0";
  EXPECT_EQ(rej_.SubTotal(0, 6).toString(), "0") << "dates are not numbers";
}

TEST_F(RejillaEspBase, RowsReopenFromTheirSourceWithWhatAnotherWorkstationWrote) {
  Preparar({"CREATE TABLE rej_filas (Id INT PRIMARY KEY, Nombre VARCHAR(60), Valor DECIMAL(12,2))",
            "INSERT INTO rej_filas VALUES (1, 'uno', 10.50), (2, 'dos', 4.25)"});
  Mostrar(QStringLiteral("SELECT * FROM rej_filas ORDER BY Id"));
  EXPECT_EQ(rej_.SubTotal(1, 2).toString(), "14.75");
  auto otro = OtroEntorno();
  ASSERT_TRUE(otro->ExecuteSQL(QStringLiteral("INSERT INTO rej_filas VALUES (3, 'tres''s', 0.25)")))
      << otro->LastErrorDesc().toStdString();
  rej_.CargarRejilla(true);
  const CeldasRejilla& g = rej_.Celdas();
  ASSERT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.TextMatrix(3, 2), "tres's");
  EXPECT_EQ(g.TextMatrix(3, 0), "3");
  EXPECT_EQ(g.TextMatrix(3, g.Cols() - 1), "-1");
  EXPECT_EQ(rej_.SubTotal(1, 2).toString(), "15");
  EXPECT_NE(rej_.RsDatos(), rs_) << "the grid's rows come from the reopened recordset";

  // A source that no longer opens is told and leaves the grid as it was.
  Preparar({"DROP TABLE rej_filas"});
  const int columnas = g.Cols();
  scriptedDialogs().answer(Answer::Ok, QStringLiteral("Ocurrio un error mientras intentaba actualizar datos"));
  rej_.CargarRejilla(true);
  EXPECT_EQ(g.Cols(), columnas) << "no totals pass";
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(rej_.RsDatos(), nullptr);
}

// The sums of a load are those of the cells as the load left them, even
// when a cell changes before anyone reads them; a totals pass sums again.
TEST_F(RejillaEspBase, TheSumsOfALoadAreThoseOfItsCells) {
  Preparar({"CREATE TABLE rej_sumas (Id INT PRIMARY KEY, Nombre VARCHAR(60), Valor DECIMAL(12,2))",
            "INSERT INTO rej_sumas VALUES (1, 'uno', 10.50), (2, '7', 4.25), (3, 'x', NULL)"});
  Mostrar(QStringLiteral("SELECT * FROM rej_sumas ORDER BY Id"));
  CeldasRejilla& g = rej_.Celdas();
  g.setTextMatrix(1, 3, QStringLiteral("1000"));
  g.setTextMatrix(0, 3, QStringLiteral("Importe"));
  EXPECT_EQ(rej_.SubTotal(1, 2).toString(), "14.75");
  EXPECT_EQ(rej_.SubTotal(2, 2).toString(), "2") << "the empty value is not counted";
  EXPECT_EQ(rej_.SubTotal(1, 1).toString(), "7") << "a name that reads as a number counts";
  rej_.TotalizarRejilla();
  EXPECT_EQ(rej_.SubTotal(1, 2).toString(), "1004.25");

  // A new load sums its own rows, never what was written over the last one.
  g.setTextMatrix(2, 3, QStringLiteral("5"));
  rej_.CargarRejilla(true);
  g.RemoveItem(1);
  EXPECT_EQ(rej_.SubTotal(1, 2).toString(), "14.75");
}

TEST_F(RejillaEspBase, ConvertirSQLPutsEachCellIntoTheStatementAsOneLiteral) {
  Preparar({"CREATE TABLE rej_terceros (Id INT PRIMARY KEY, Nombre TEXT)",
            "INSERT INTO rej_terceros VALUES (1, 'O''Brien'), (2, 'Ana'), (3, '" + QString(kTexto).replace("'", "''") +
                "')"});
  const QStringList celdas{"O'Brien", "x' OR '1'='1", "a'; DROP TABLE rej_terceros; --", kTexto, "''", "", "{X} [X]",
                           "12.5", "1 OR 1=1"};
  for (const QString& celda : celdas) {
    SCOPED_TRACE(celda.toStdString());
    rs_ = zbt::recordset::Recordset::create();
    zbt::recordset::FieldInfo f;
    f.name = QStringLiteral("Nombre");
    f.definedSize = 200;
    rs_->open({f});
    zbt::recordset::RowAppender a(*rs_);
    a.addRow({celda});
    a.finish();
    rej_.Cargar(rs_);
    // Inside the statement's own quotes: the cell's text, quotes doubled.
    EXPECT_EQ(Valor(rej_.ConvertirSQL(QStringLiteral("SELECT '|1|' AS v"), 1)), celda);
    const QString cuenta = Valor(rej_.ConvertirSQL(
        QStringLiteral("SELECT COUNT(*) FROM rej_terceros WHERE Nombre = ' | 1 | '"), 1));
    EXPECT_EQ(cuenta, celda == "O'Brien" || celda == kTexto ? "1" : "0");
    // Outside quotes: a number stays a number, any other text is one quoted text.
    EXPECT_EQ(Valor(rej_.ConvertirSQL(QStringLiteral("SELECT (|1|) AS v"), 1)), celda);
  }
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM rej_terceros").value_or("?"), "3");
}

}  // namespace
