// Column formulas of the grid: "@" variables replaced by the row's cells, the
// expression evaluated by the program's own evaluator (never the server), any
// failure giving 0, results kept to four decimals and written back with "."
// so a formula further right reads them.
#include <gtest/gtest.h>

#include "ZerbatSQL/controls/RejillaEsp.h"
#include "platform/recordset/AdoTypes.h"

using namespace zbt::recordset;

namespace {

struct Columna {
  const char* nombre;
  const char* formula;
};

// One row of text cells under the given columns, each with its formula.
void Cargar(RejillaEsp& rej, const std::vector<Columna>& columnas, const QVariantList& fila) {
  auto frm = std::make_shared<zbt::app::cFormulario>();
  frm->CodForm = QStringLiteral("F09");
  auto& campos = frm->SeccionD().Campos();
  campos.setIdForm(frm->CodForm);
  FieldList f;
  for (size_t i = 0; i < columnas.size(); ++i) {
    auto c = std::make_shared<zbt::app::cCampo>();
    c->Index = int16_t(i);
    c->Nombre = QString::fromUtf8(columnas[i].nombre);
    c->setTipo(QStringLiteral("NUMERO"));
    c->AnchoCampo = 900;
    c->Formula = QString::fromUtf8(columnas[i].formula);
    campos.Add(c, frm->CodForm + "-" + c->Nombre);
    FieldInfo info;
    info.name = c->Nombre;
    info.type = adVarChar;
    info.definedSize = 50;
    f << info;
  }
  auto rs = Recordset::create();
  rs->open(f);
  RowAppender a(*rs);
  a.addRow(fila);
  a.finish();
  rej.FrmCfg = frm;
  rej.SecCfg = frm->SeccionDPtr();
  rej.cmps = frm->SeccionD().CamposPtr();
  rej.Cargar(rs);
}

TEST(RejillaFormulas, FormulasOverTheRowsCellsGiveFourDecimalAmountsOrZero) {
  RejillaEsp rej;
  Cargar(rej, {{"Cantidad", ""}, {"Precio", ""}, {"Texto", ""}, {"Vacio", ""}, {"Coma", ""}, {"Negativo", ""}},
         {"3", "1500", "abc", "", "1,5", "-2"});
  struct Caso {
    const char* formula;
    const char* expandida;
    const char* valor;
  };
  const QList<Caso> casos{
      {"@Cantidad|*|@Precio", "3*1500", "4500"},
      {"  @cantidad |  * | @PRECIO  ", "3*1500", "4500"},
      {"@Cantidad|+|@Precio|*|2", "3+1500*2", "3003"},
      {"(|@Cantidad|+|@Precio|)|*|2", "(3+1500)*2", "3006"},
      {"2^3^2", "2^3^2", "64"},
      {"@Negativo|^|2", "-2^2", "-4"},
      {"=|@Cantidad", "=3", "3"},
      {"=@Cantidad", "=@Cantidad", "0"},
      {"@NoExiste|+|1", "0+1", "1"},
      {"@Vacio|*|2", "*2", "0"},
      {"@Texto|*|2", "abc*2", "0"},
      {"\"12\"|*|@Cantidad", "\"12\"*3", "36"},
      {"@Coma|*|2", "1,5*2", "0"},
      {"10|/|3", "10/3", "3.3333"},
      {"@Precio|/|0", "1500/0", "0"},
      {"1 +* 2", "1 +* 2", "0"},
      {"(1+2", "(1+2", "0"},
      {"1|/|32", "1/32", "0.0312"},
      {"3|/|32", "3/32", "0.0938"},
      {"CCur(0.03125)", "CCur(0.03125)", "0.0312"},
      {"-1|/|32", "-1/32", "-0.0312"},
      {"999999999999999|*|999999", "999999999999999*999999", "0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.formula);
    const QString expandida = rej.ReemplazarVariables(QString::fromUtf8(c.formula), 1);
    EXPECT_EQ(expandida, QString::fromUtf8(c.expandida));
    EXPECT_EQ(rej.EvalFormula(expandida).toString(), c.valor);
  }
}

TEST(RejillaFormulas, ActFormulasComputesLeftToRightWithinTheRow) {
  RejillaEsp rej;
  Cargar(rej,
         {{"Cantidad", ""},
          {"Precio", ""},
          {"Anterior", "@Final|+|1"},      // names a formula column to its right: its old content
          {"Total", "@Cantidad|*|@Precio"},
          {"Descuento", "@Total|/|3"},     // reads the total just computed
          {"Neto", "@Total|-|@Descuento"}, // reads a result with four decimals back
          {"Corta", "1+1"},                // three characters: not a formula
          {"Final", "@Neto|*|1"}},
         {"3", "1500.5", "x", "", "", "", "7", "10"});
  rej.ActFormulas(1);
  const CeldasRejilla& g = rej.Celdas();
  EXPECT_EQ(g.TextMatrix(1, 3), "11");
  EXPECT_EQ(g.TextMatrix(1, 4), "4501.5");
  EXPECT_EQ(g.TextMatrix(1, 5), "1500.5");
  EXPECT_EQ(g.TextMatrix(1, 6), "3001");
  EXPECT_EQ(g.TextMatrix(1, 7), "7");
  EXPECT_EQ(g.TextMatrix(1, 8), "3001");
  // A second pass sees the first pass's results.
  rej.ActFormulas(1);
  EXPECT_EQ(g.TextMatrix(1, 3), "3002");
}

}  // namespace
