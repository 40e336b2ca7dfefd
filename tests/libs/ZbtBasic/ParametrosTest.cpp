/*
 * Takes a collection of typed parameters through adding, converting, editing and joining into an
 * SQL filter. Text given to Add or setValor is converted to the parameter's type, and text that
 * does not fit is replaced by a value that does. setValor announces that replacement in a dialog,
 * so its answer has to be scripted before the call.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "Reloj.h"
#include "ScriptedDialogs.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/vb/VbError.h"

using namespace zbt::basic;
using zbt::test::scriptedDialogs;
using zbt::ui::Answer;

TEST(ZbtParametros, AddFindsOrCreatesByNameInAnyCase) {
  ZbtParametros ps;
  ZbtParametro& a = ps.Add("Desde", "fecha", "DD/MM/YYYY", "01/02/2024", "", {}, false, "t1", "Fecha");
  EXPECT_EQ(a.Tipo(), "FECHA");
  EXPECT_EQ(a.Separador(), "'");
  // The text is read day first: 01/02/2024 is the first of February. With no value given, Valor
  // starts from this default while Ok stays false.
  EXPECT_EQ(a.ValorPred(), QVariant(QDate(2024, 2, 1)));
  EXPECT_EQ(a.Valor(), QVariant(QDate(2024, 2, 1)));
  EXPECT_FALSE(a.Ok);
  // A second Add of the same name keeps the default and the tag when not given, and the item's identity.
  ZbtParametro& again = ps.Add("DESDE", "FECHA", "", "05/05/2020", "", "03/03/2024", true, "", "F");
  EXPECT_EQ(&again, &a);
  EXPECT_EQ(ps.Count(), 1);
  // The 05/05/2020 passed as default by the second Add is not taken; the first default stays, and
  // only the value moves to 3 March.
  EXPECT_EQ(a.ValorPred(), QVariant(QDate(2024, 2, 1)));
  EXPECT_EQ(a.Valor(), QVariant(QDate(2024, 3, 3)));
  EXPECT_TRUE(a.Ok);
  EXPECT_TRUE(a.Locked);
  EXPECT_EQ(a.TAG, "t1");
  EXPECT_EQ(a.CampoLlave, "F");
  ps.Add("Cant", "numero", "", "x");
  EXPECT_EQ(ps.Item(2).Valor(), QVariant(0.0));
  EXPECT_EQ(ps.Item(2).Separador(), "");
  // Item takes a position counted from 1 or a name in any letter case, and throws for either when
  // there is no match.
  EXPECT_EQ(&ps.Item("cant"), &ps.Item(2));
  EXPECT_THROW(ps.Item("nada"), zbt::vb::VbError);
  EXPECT_THROW(ps.Item(3), zbt::vb::VbError);
  ps.Add("Activo", "LOGICO", "", "");
  EXPECT_EQ(ps.Item("activo").Valor(), QVariant(false));
  ps.Add("Activo2", "LOGICO", "", "Verdadero");
  EXPECT_EQ(ps.Item("activo2").Valor(), QVariant(true));
}

TEST(ZbtParametros, ValuesThatDoNotFitTheirTypeAreReplacedAfterAMessage) {
  ZbtParametros ps;
  ps.Add("Cant", "NUMERO");
  ps.Add("Dia", "FECHA");
  ps.Add("Si", "LOGICO");
  struct Case {
    const char* name;
    QVariant typed;
    // An invalid QVariant marks the case whose result is the current day, which cannot be written
    // in the table.
    QVariant stored;
    const char* message;
  } cases[] = {
      {"Cant", "1,234.5", 1234.5, nullptr},
      {"Cant", "abc", 0.0, "parametro << Cant >> No es un numero"},
      {"Dia", "31/12/2024", QDate(2024, 12, 31), nullptr},
      {"Dia", "31/02/2024", QVariant(), "parametro << Dia >> No es una Fecha"},  // today
      {"Si", "-1", true, nullptr},
      {"Si", "tal vez", false, "parametro << Si >> No es un valor Logico"},
  };
  for (const auto& c : cases) {
    if (c.message) scriptedDialogs().answer(Answer::Ok, c.message);
    // Read before the call, so the check knows the day on which it began if midnight passes
    // meanwhile.
    const QDate hoy = QDate::currentDate();
    ps.Item(c.name).setValor(c.typed);
    if (c.stored.isValid())
      EXPECT_EQ(ps.Item(c.name).Valor(), c.stored) << c.name;
    else
      EXPECT_TRUE(zbt::test::EsHoy(ps.Item(c.name).Valor().toDate(), hoy)) << c.name;
    EXPECT_TRUE(ps.Item(c.name).Ok);
  }
  EXPECT_EQ(scriptedDialogs().prompts().size(), 3);
}

TEST(ZbtParametros, ClausulaJoinsTheAcceptedFilters) {
  ZbtParametros ps;
  ps.Add("Tercero", "TEXTO", "", "", "", "O'Brien", false, "", "Nit");
  ps.Add("Desde", "FECHA", "", "", "", "01/02/2024", false, "", "Fecha");
  ps.Add("Valor", "NUMERO", "", "", "", "1,500.25", false, "", "Total");
  ps.Add("Activo", "LOGICO", "", "", "", "True", false, "", "Activo");
  ps.Add("SinColumna", "TEXTO", "", "", "", "x");
  ps.Add("SinValor", "TEXTO", "", "", "", "", false, "", "Otro");
  // The quote in O'Brien is doubled, the date is written year first, the number loses its
  // thousands comma and true becomes -1. SinColumna has no column and SinValor no value, so
  // neither appears.
  EXPECT_EQ(ps.CLAUSULA(),
            "Nit = 'O''Brien' AND Fecha = '2024/02/01' AND Total = 1500.25 AND Activo = -1");
}

TEST(ZbtParametros, EditarAndGuardar) {
  ZbtParametros ps;
  ps.Add("A", "TEXTO", "", "uno");
  // Editar sets the point that Modificado is measured from; Guardar clears the mark and keeps the
  // new value.
  ps.Editar();
  EXPECT_FALSE(ps.Modificado());
  ps.Item(1).setValor("dos");
  EXPECT_TRUE(ps.Modificado());
  ps.Guardar();
  EXPECT_FALSE(ps.Modificado());
  EXPECT_EQ(ps.Item(1).Valor(), QVariant("dos"));
}
