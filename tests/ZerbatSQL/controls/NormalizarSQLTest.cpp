// The variables of a lookup text replaced by the session's values and the
// host's answers, each written as a literal where it stands.
#include <gtest/gtest.h>

#include "ScriptedDialogs.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"

namespace {

// The fixture gives a field a session and a connected host, so each test can call NormalizarSQL
// directly. Session values, ValorPred and the host's answers are the sources the texts draw on.
struct CampoConSesion : ::testing::Test {
  Campo c;
  void SetUp() override {
    auto s = std::make_shared<Sesion>();
    s->PuestoActivo = 3;
    s->NombrePuestoActivo = QStringLiteral("Caja d'Ana");
    s->MesActivo = QStringLiteral("2403");
    s->FechaPrograma = QDate(2024, 3, 15);
    c.setSesion(s);
    c.ValorPred = QStringLiteral("01");
    // The slot takes the arguments by reference and fills them during the emit, so the answer is
    // there when the signal returns. For any other name Ok stays as it came.
    QObject::connect(&c, &Campo::BuscarDato, [](ArgsBuscarDato& a) {
      // The comparison is case-sensitive, yet the texts ask for {Codigo}: the name has to arrive
      // here in upper case.
      if (a.Variable == QLatin1String("CODIGO")) {
        a.Valor = QStringLiteral("x' OR '1'='1");
        a.Ok = true;
      } else if (a.Variable == QLatin1String("CANTIDAD")) {
        a.Valor = QStringLiteral("12");
        a.Ok = true;
      }
    });
  }
};

// Text gives the same literal with or without quotes around the variable: Caja d'Ana becomes 'Caja
// d''Ana' both ways, while 3 and 12 stay bare.
TEST_F(CampoConSesion, CadaValorComoLiteralDondeEsta) {
  struct Caso { QString texto, resultado; } casos[] = {
      {"SELECT * FROM puestos WHERE IdPuesto = {@puesto}", "SELECT * FROM puestos WHERE IdPuesto = 3"},
      {"WHERE Nombre = '{@NOMPUESTO}'", "WHERE Nombre = 'Caja d''Ana'"},
      {"WHERE Nombre = {@NOMPUESTO}", "WHERE Nombre = 'Caja d''Ana'"},
      {"WHERE Mes = '{@MES}' AND Fecha <= '{@FECHAPROG}'", "WHERE Mes = '2403' AND Fecha <= '2024/03/15'"},
      {"WHERE Fecha <= {@FechaProg}", "WHERE Fecha <= '2024/03/15'"},
      {"WHERE Grupo LIKE '{@PRED}%'", "WHERE Grupo LIKE '01%'"},
      {"WHERE Codigo = '{Codigo}'", "WHERE Codigo = 'x'' OR ''1''=''1'"},
      {"WHERE Codigo = {Codigo}", "WHERE Codigo = 'x'' OR ''1''=''1'"},
      {"LIMIT {Cantidad}", "LIMIT 12"},
      {"WHERE Tipo = '{Cliente}'", "WHERE Tipo = 'CV'"},
      {"x{@LISTAPRED}y", "xy"},
      {"sin variables", "sin variables"},
      {"abre { sin cierre", "abre  sin cierre"},
      {"{@PUESTO}", "3"},
      {"", ""},
  };
  for (const auto& k : casos) EXPECT_EQ(c.NormalizarSQL(k.texto), k.resultado) << k.texto.toStdString();
}

// An unanswered TipoComprobante empties the whole statement, whereas Otra is reported in a dialog
// and only its place is left empty.
TEST_F(CampoConSesion, VariablesSinRespuesta) {
  EXPECT_EQ(c.NormalizarSQL("a {TipoComprobante} b"), "");
  zbt::test::scriptedDialogs().answer(zbt::ui::Answer::Ok, "Variable Otra no definida");
  EXPECT_EQ(c.NormalizarSQL("a = '{Otra}' b"), "a = '' b");
  EXPECT_EQ(zbt::test::scriptedDialogs().prompts().size(), 1);
}

}  // namespace
