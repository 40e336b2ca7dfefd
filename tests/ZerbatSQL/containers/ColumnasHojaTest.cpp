// The column map the workbook steps find their columns with.
#include <gtest/gtest.h>

#include "ZerbatSQL/containers/ColumnasHoja.h"

namespace {

// Fills one map with repeated, textual and empty entries, then asks for each key in three ways: as
// a number, as a column and as text. The first entry of a key wins, whatever its case.
TEST(ColumnasHoja, LaPrimeraColumnaGanaSinImportarMayusculas) {
  ColumnasHoja m;
  EXPECT_TRUE(m.AdicionarClave(4, QStringLiteral("CANT"), false));
  EXPECT_FALSE(m.AdicionarClave(9, QStringLiteral("Cant"), false));
  // With the last argument true a repeated key is accepted, yet the item stays 4, not 9.
  EXPECT_TRUE(m.AdicionarClave(9, QStringLiteral("cant"), true));
  EXPECT_TRUE(m.AdicionarClave(QStringLiteral("C1"), QStringLiteral("CLT-C1"), true));
  EXPECT_TRUE(m.AdicionarClave(QString(), QStringLiteral("CLT-"), true));
  const struct {
    const char* clave;
    bool existe;
    std::int16_t numero;  // what ExisteClave leaves (starts at -7)
    std::int32_t columna;
    const char* texto;
  } casos[] = {
      {"cAnT", true, 4, 4, "4"},
      {"CLT-C1", false, -7, 1, "C1"},   // present, but no number
      {"CLT-", false, -7, 1, ""},       // present with an empty item
      {"FALTA", false, -7, 1, ""},
      {"{X}; -- '", false, -7, 1, ""},
  };
  for (const auto& k : casos) {
    // Set again for each key, so a -7 afterwards proves ExisteClave wrote nothing.
    std::int16_t n = -7;
    const QString clave = QString::fromUtf8(k.clave);
    EXPECT_EQ(m.ExisteClave(clave, n), k.existe) << k.clave;
    EXPECT_EQ(n, k.numero) << k.clave;
    // IndexCol falls back to 1 for missing or non-numeric items.
    EXPECT_EQ(m.IndexCol(clave), k.columna) << k.clave;
    EXPECT_EQ(m.StrItem(clave), QString::fromUtf8(k.texto)) << k.clave;
  }
  EXPECT_EQ(m.Items(), (std::vector<QVariant>{4, QStringLiteral("C1"), QString()})) << "first items, in order";
}

}  // namespace
