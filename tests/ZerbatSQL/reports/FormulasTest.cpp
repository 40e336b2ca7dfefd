// Computed values of a report: field formulas ("=" expressions and
// "SUBTOTALGRP") and subtotal formulas (tokens and column references), over
// values that hold quotes, blanks, the formulas' own words and Null.
#include <gtest/gtest.h>

#include "tests/ZerbatSQL/reports/ReporteEmpresa.h"

namespace zbt::test {
namespace {

const QString kGeneral = QStringLiteral(
    "[General]\nVersion=3.5\nTitulo=Formulas\nIzq=15\nDer=15\nSup=20\nInf=20\nFuente=Arial\nTamaño=10\n"
    "VerPie=Falso\nTipoInforme=1\nOrigenDatos=RS1\nNumeroDeSecciones=1\n"
    "[Fuentes]\nFuente1=F1; Arial; Normal; TrueType\n");

class FormulasTest : public ReporteEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("frm"); }

  void SetUp() override {
    ReporteEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({QStringLiteral("CREATE TABLE rpt_formula (Id INT PRIMARY KEY, Grupo VARCHAR(20), Cliente VARCHAR(60), "
                             "Valor DECIMAL(14,2), Nulo INT)"),
              QStringLiteral("INSERT INTO rpt_formula VALUES "
                             "(1, 'O''Brien', 'O''Brien st1 {X}', 12.50, NULL), (2, 'o''brien ', 'Otro', 7.50, NULL),"
                             "(3, 'Sur', 'Sur; -- x', 100.00, NULL), (4, NULL, 'Nulo', 3.00, NULL),"
                             "(5, NULL, 'D''Arcy sc2', 4.00, NULL)")});
  }
  recordset::RecordsetPtr Datos() { return ed_.OpenRS(QStringLiteral("SELECT * FROM rpt_formula ORDER BY Id")); }

  // The texts of the run, without its column titles.
  QStringList Valores(const QString& seccion) {
    Reporte(QStringLiteral("Formula"), kGeneral + QStringLiteral("[Seccion1]\nEncab=2\n") + seccion);
    auto g = Imprimir(QStringLiteral("Formula"), Datos(), 0);
    EXPECT_FALSE(g->Terminado());
    QStringList out;
    for (const Texto& x : TextosVista(*g->Documento())) out << x.dato;
    return out;
  }
};

TEST_F(FormulasTest, FieldFormulasGiveTheServersValueOrZero) {
  struct Caso {
    const char* formula;
    QStringList valores;  // one per record
  };
  const Caso casos[] = {
      {"= {Valor} * 2", {"25.00", "15.00", "200.00", "6.00", "8.00"}},
      // A text goes in as a quoted literal, also where the definition wrote the quotes.
      {"= CHAR_LENGTH({Cliente})", {"15.00", "4.00", "9.00", "4.00", "10.00"}},
      {"= CHAR_LENGTH('{Cliente}')", {"15.00", "4.00", "9.00", "4.00", "10.00"}},
      {"= IF({Cliente} = 'O''Brien st1 {X}', 1, 2)", {"1.00", "2.00", "2.00", "2.00", "2.00"}},
      {"= {Nulo} + 1", {"1.00", "1.00", "1.00", "1.00", "1.00"}},
      {"  = 1 / 0", {"0.00", "0.00", "0.00", "0.00", "0.00"}},
      {"= NOEXISTE({Valor})", {"0.00", "0.00", "0.00", "0.00", "0.00"}},
      // Records are asked for together: one that fails alone (a subquery of
      // two rows for even Ids) is 0 and leaves the others their value, and a
      // formula that reads past its parenthesis still gives each record its own.
      {"= (SELECT 1 UNION SELECT {Id} MOD 2)", {"1.00", "0.00", "1.00", "0.00", "1.00"}},
      {"= {Valor}), (1", {"12.50", "7.50", "100.00", "3.00", "4.00"}},
      {"sin igual", {"0.00", "0.00", "0.00", "0.00", "0.00"}},
      // Sums over the whole group, before and after the record: a group value
      // holding a quote (met again in other letter case with a trailing
      // blank, as the filter compares), and Null as a group of its own.
      {" subtotalgrp , Valor, Grupo, de más", {"20.00", "20.00", "100.00", "7.00", "7.00"}},
      {"SUBTOTALGRP, Valor", {"0.00", "0.00", "0.00", "0.00", "0.00"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.formula);
    dialogos().reset();
    const QStringList v = Valores(QStringLiteral("Campo1={FORMULA}; F; 1; 40; 0.00; ; ; ; F1; 10; ") + QString::fromUtf8(c.formula) +
                                  QLatin1Char('\n'));
    EXPECT_EQ(v, c.valores);
    EXPECT_TRUE(dialogos().prompts().isEmpty()) << Textos().join(QStringLiteral(" | ")).toStdString();
  }
}

TEST_F(FormulasTest, SubtotalFormulasReadRunningSubtotalsItemsAndTheCurrentRecord) {
  // The block closes the report, standing on its last record (D'Arcy sc2):
  // field 1 has summed 127.
  struct Caso {
    const char* formula;
    const char* valor;
  };
  const Caso casos[] = {
      {"= ST1 * 2", "254.00"},
      {"= st1 + SI1", "381.00"},            // SI1: what the first item printed in this block
      {"=ST1", "0.00"},                     // one token the server does not know
      {"= CHAR_LENGTH( {Cliente} )", "10.00"},  // a text holding a quote and a token's word
      {"= {Nulo} + 5", "5.00"},
      {"= NOEXISTE( 1 )", "0.00"},
      {"sin igual", "0.00"},
  };
  QString items;
  int i = 0;
  for (const Caso& c : casos) {
    ++i;
    items += QStringLiteral("SubTotal%1=0; R%1; 1; 35; 0.00; 0; 0; F1; 10; %2\n").arg(i).arg(QString::fromUtf8(c.formula));
  }
  const QStringList v = Valores(QStringLiteral("Etiqetas=3\nStEstilo=1\nStPosX=120\n"
                                               "Campo1=Valor; Valor; 1; 35; 0.00; SUMA\nCampo2=Cliente; Cliente; 0; 60\n"
                                               "OrdenS=IndexC; Titulo; Alin; Ancho; Formato; PosX; PosY; Fuente; Tamaño; Formula\n") +
                                items);
  i = 0;
  for (const Caso& c : casos) {
    ++i;
    SCOPED_TRACE(c.formula);
    const qsizetype p = v.indexOf(QStringLiteral("R%1:").arg(i));
    ASSERT_GE(p, 0) << v.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(v.value(p + 1), QString::fromUtf8(c.valor));
  }
  EXPECT_TRUE(dialogos().prompts().isEmpty()) << Textos().join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
}  // namespace zbt::test
