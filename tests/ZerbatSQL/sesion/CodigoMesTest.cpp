// Month codes with the opening (00) and closing (13) months of each year.
#include <gtest/gtest.h>

#include "ZerbatSQL/sesion/CodigoMes.h"

// Checks month codes made from dates, then steps codes back one month and turns them into dates.
// Malformed codes such as 2414 or 24 give an empty text and an invalid date.
TEST(CodigoMes, CodigoAnteriorYFechaDeSalto) {
  EXPECT_EQ(CodigoMes(QDate(2024, 3, 15)), "2403");
  EXPECT_EQ(CodigoMes(QDate(2009, 12, 31)), "0912");
  EXPECT_EQ(CodigoMes(QDate()), "");

  // 2400 steps back to 2312 and falls on 1 January, while 2413 shares 31 December with month 12.
  // 0000 wraps to 9912.
  const struct {
    const char* mes;
    const char* anterior;
    QDate salto;
  } casos[] = {
      {"2403", "2402", QDate(2024, 3, 31)},  {"2401", "2400", QDate(2024, 1, 31)},
      {"2400", "2312", QDate(2024, 1, 1)},   {"2501", "2500", QDate(2025, 1, 31)},
      {"2413", "2412", QDate(2024, 12, 31)}, {"0000", "9912", QDate(2000, 1, 1)},
      {"2402", "2401", QDate(2024, 2, 29)},  {"2502", "2501", QDate(2025, 2, 28)},
      {"2414", "", QDate()},                 {"24", "", QDate()},
      {"ab03", "", QDate()},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(MesAnteriorDe(c.mes), c.anterior) << c.mes;
    EXPECT_EQ(FechaDeMes(c.mes), c.salto) << c.mes;
  }
  EXPECT_EQ(MesApertura("2024"), "2400");
  EXPECT_EQ(MesCierre("2024"), "2413");
}
