/*
 * Pins down how SQL statements are held for a batch run. A statement gathers numbering parameters
 * as text, a reader turns such text into name and value entries, and the batch keeps shared
 * statements in order, found by 1-based position or by key. Refused lookups and duplicate keys
 * surface as VbError.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "platform/vb/VbError.h"

namespace {

TEST(cSentencia, ParametrosAccumulateTrimmedUpperCasedAndCannotBeCleared) {
  struct Caso {
    QStringList asignados;
    QString leido;
  };
  const Caso casos[] = {
      {{}, ""},
      {{"NUMDOC|1", "numcom|3"}, "NUMDOC|1,NUMCOM|3"},
      {{"  numero| 7  "}, "NUMERO| 7"},
      {{"NUMDOC|1", ""}, "NUMDOC|1,"},
  };
  for (const auto& c : casos) {
    cSentencia s;
    // Assignment appends after a comma, so "" following "NUMDOC|1" gives "NUMDOC|1," instead of
    // clearing it. Trimming touches the outer ends, which is why the blank in "NUMERO| 7"
    // survives.
    for (const auto& a : c.asignados) s.setParametros(a);
    EXPECT_EQ(s.Parametros(), c.leido) << c.asignados.join(" / ").toStdString();
  }
}

TEST(cSentencia, RunnerReadsEntriesAndSkipsThoseWithoutBar) {
  const auto e = LeerEntradasNumeracion("NUMDOC|1, NUMERO| 5,SINBARRA");
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].nombre, "NUMDOC");
  EXPECT_EQ(e[0].valor, "1");
  EXPECT_EQ(e[1].nombre, "NUMERO");
  EXPECT_EQ(e[1].valor, "5");
}

TEST(cScriptSQL, KeepsOrderHoldsReferencesAndRemovesByPositionOrKey) {
  cScriptSQL lote;
  auto a = std::make_shared<cSentencia>();
  a->Sentencia = "A";
  lote.AddItem(a);
  lote.Add("B", "clave");
  lote.AddItem(a);  // the same statement twice, without a key
  ASSERT_EQ(lote.Count(), 3);
  a->Sentencia = "A2";
  EXPECT_EQ(lote.Item(1).Sentencia, "A2");
  EXPECT_EQ(lote.Item(3).Sentencia, "A2");
  EXPECT_EQ(lote.Item("CLAVE").Sentencia, "B");

  // Drops one of the two entries for the shared statement; "B" moves up to position 1 and the
  // other entry stays.
  lote.Remove(1);
  EXPECT_EQ(lote.Count(), 2);
  EXPECT_EQ(lote.Item(1).Sentencia, "B");
  lote.Remove("Clave");
  EXPECT_EQ(lote.Item(1).Sentencia, "A2");

  QStringList enOrden;
  for (const auto& s : lote) enOrden << s.sentencia->Sentencia;
  EXPECT_EQ(enOrden, QStringList{"A2"});
}

TEST(cScriptSQL, RefusesRepeatedKeysAndPositionsOutsideTheBatch) {
  cScriptSQL lote;
  lote.Add("uno", "Clave");
  EXPECT_THROW(lote.Add("dos", "CLAVE"), zbt::vb::VbError);
  EXPECT_EQ(lote.Count(), 1);
  EXPECT_THROW(lote.Item(0), zbt::vb::VbError);
  EXPECT_THROW(lote.Item(2), zbt::vb::VbError);
  EXPECT_THROW(lote.Item("otra"), zbt::vb::VbError);
  EXPECT_THROW(lote.Remove(5), zbt::vb::VbError);
}

}  // namespace
