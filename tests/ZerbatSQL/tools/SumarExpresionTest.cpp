// The next number of a sequence: prefix kept, width kept, and no successor
// for a text without a numeric tail or beyond 32 bits.
#include <gtest/gtest.h>

#include "ZerbatSQL/tools/SumarExpresion.h"

TEST(SumarExpresion, NextNumberKeepsPrefixAndWidth) {
  struct Caso {
    const char* numero;
    const char* siguiente;  // nullptr: no successor
  };
  const Caso casos[] = {
      {"FV-0009", "FV-0010"},
      {"0099", "0100"},
      {"099", "100"},
      {"9", "10"},
      {"A9", "A10"},
      {"99", "100"},
      {"0", "1"},
      {"1-00007", "1-00008"},
      {"X{A}[B];--'9", "X{A}[B];--'10"},  // the prefix is text, whatever it holds
      {"L\u00ednea\r\n41", "L\u00ednea\r\n42"},
      {"2147483646", "2147483647"},
      {"00002147483646", "00002147483647"},
      // The program's regional setting: "." is the decimal point, "," groups
      // thousands; a fraction rounds half to even.
      {"1.000", "00002"},
      {"7,5", "076"},
      {"2.5", "003"},
      {"3.5", "005"},
      {"2147483647", nullptr},
      {"99999999999", nullptr},
      {"", nullptr},
      {"FV-", nullptr},
      {"ABC", nullptr},
      {"9X", nullptr},
      {".", nullptr},
      {"\u0663", nullptr},  // a digit of another script is no digit of a number here
  };
  for (const Caso& c : casos) {
    const auto r = SumarExpresion(QString::fromUtf8(c.numero));
    if (c.siguiente) {
      ASSERT_TRUE(r.has_value()) << c.numero;
      EXPECT_EQ(*r, QString::fromUtf8(c.siguiente)) << c.numero;
    } else {
      EXPECT_FALSE(r.has_value()) << c.numero << " -> " << r.value_or(QString()).toStdString();
    }
  }
}
