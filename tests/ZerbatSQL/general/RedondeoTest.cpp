/*
 * Checks the rounding of amounts by the levels kept in the REDONDEAR row of configuracion. Each
 * level has a comparison, a limit and a step, and the amount goes up to the next multiple of the
 * step chosen. Rules stay in memory once read, so a test that replaces them needs a new login or
 * debug mode. Where no step can be found the amount comes back unchanged.
 */
#include "ZerbatSQL/general/Redondeo.h"

#include "EntornoEmpresa.h"

using zbt::test::Preparar;
using zbt::test::scriptedDialogs;
using zbt::vb::Currency;

namespace {

class Redondeo : public zbt::test::PruebaEmpresa {
 protected:
  void SetUp() override {
    PruebaEmpresa::SetUp();
    IniciarSesion(&ed_);  // a new login reads the rules again
  }
  // Only writes the row. Whether rules already in memory are dropped is left to the test, and one
  // test depends on that.
  void Configurar(const QStringList& lineas) {
    Preparar(ed_, {QStringLiteral("REPLACE INTO configuracion (Opcion, datos) VALUES ('REDONDEAR', %1)")
                       .arg(zbt::ado::ValorSQL(lineas.join(QStringLiteral("\r\n"))))});
  }
  static Currency C(const char* texto) { return Currency::fromString(QLatin1String(texto)); }
};

TEST_F(Redondeo, LevelsChooseTheStepAndAmountsGoUpToItsNextMultiple) {
  // A missing row is not remembered: the rules written next take effect without another login.
  EXPECT_EQ(CargarRedondeo(ed_, SesionActual(), C("4567.89")), C("4567.89"));  // no rules yet
  Configurar({QStringLiteral("Niveles = 2"), QStringLiteral("DEFCMP = Oper \u00AC Limite \u00AC RedA"),
              QStringLiteral("Nivel1 = < \u00AC 1000 \u00AC 10"), QStringLiteral("Nivel2 = > \u00AC 0 \u00AC 100")});
  struct Caso {
    const char* valor;
    const char* esperado;
  };
  // 999.01 is below 1000 and goes up in tens to 1000, while 1001 falls to the second level and
  // goes up in hundreds to 1100. Up means towards the larger number for negatives too: -155 gives
  // -150 and -5 gives 0.
  const Caso casos[] = {{"999.01", "1000"}, {"990", "990"},     {"1000", "1000"}, {"1001", "1100"},
                        {"25000", "25000"}, {"0.0001", "10"},  {"-155", "-150"}, {"-5", "0"},
                        {"12.5", "20"}};
  for (const Caso& c : casos) EXPECT_EQ(CargarRedondeo(ed_, SesionActual(), C(c.valor)), C(c.esperado)) << c.valor;
}

TEST_F(Redondeo, DefaultsOfMissingColumns) {
  // Without DefCmp every level takes Oper ">", Limite ten million and step 1.
  Configurar({QStringLiteral("Niveles = 1"), QStringLiteral("Nivel1 = < \u00AC 5 \u00AC 50")});
  // The 5 and 50 written in the level play no part; a step of 50 would have given 50.
  EXPECT_EQ(CargarRedondeo(ed_, SesionActual(), C("10.25")), C("11"));
}

// Rules that leave an amount without a step give it back unchanged and say
// so once.
TEST_F(Redondeo, NoApplicableLevelOrZeroStepLeavesTheAmount) {
  Configurar({QStringLiteral("Niveles = 2"), QStringLiteral("DefCmp = Oper \u00AC Limite \u00AC RedA"),
              QStringLiteral("Nivel1 = < \u00AC 1000 \u00AC 0"), QStringLiteral("Nivel2 = < \u00AC 5000 \u00AC 100")});
  scriptedDialogs().answer(zbt::ui::Answer::Ok, QStringLiteral("No se pudo redondear el valor 500"));
  // 500 matches the first level, whose step is 0, and the search does not go on to the second.
  // 8000 matches neither, while 4001 gets step 100 and becomes 4100.
  EXPECT_EQ(CargarRedondeo(ed_, SesionActual(), C("500")), C("500"));
  EXPECT_EQ(CargarRedondeo(ed_, SesionActual(), C("8000")), C("8000"));
  EXPECT_EQ(CargarRedondeo(ed_, SesionActual(), C("4001")), C("4100"));

  Configurar({QStringLiteral("Niveles = dos")});
  IniciarSesion(&ed_);  // a new login reads the rules again
  scriptedDialogs().answer(zbt::ui::Answer::Ok, QStringLiteral("no es un numero"));
  EXPECT_EQ(CargarRedondeo(ed_, SesionActual(), C("7")), C("7"));
}

TEST_F(Redondeo, RulesAreReadOnceExceptInDebugMode) {
  Configurar({QStringLiteral("Niveles = 1"), QStringLiteral("DefCmp = Oper \u00AC Limite \u00AC RedA"),
              QStringLiteral("Nivel1 = > \u00AC 0 \u00AC 10")});
  EXPECT_EQ(CargarRedondeo(ed_, SesionActual(), C("11")), C("20"));
  // The new step of 1000 is in the table, yet 11 still gives 20 until debug mode makes each call
  // read the row again.
  Configurar({QStringLiteral("Niveles = 1"), QStringLiteral("DefCmp = Oper \u00AC Limite \u00AC RedA"),
              QStringLiteral("Nivel1 = > \u00AC 0 \u00AC 1000")});
  EXPECT_EQ(CargarRedondeo(ed_, SesionActual(), C("11")), C("20"));
  zbt::ui::setDebugMode(true);
  EXPECT_EQ(CargarRedondeo(ed_, SesionActual(), C("11")), C("1000"));
  Preparar(ed_, {QStringLiteral("DELETE FROM configuracion WHERE Opcion = 'REDONDEAR'")});
  // In debug mode a deleted row means no rules at all; the ones read before are not used in its
  // place.
  EXPECT_EQ(CargarRedondeo(ed_, SesionActual(), C("11")), C("11"));
}

}  // namespace
