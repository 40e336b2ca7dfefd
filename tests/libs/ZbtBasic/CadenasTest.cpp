/*
 * Checks the text helpers that definitions are read with. MidSeccion cuts the body of a named
 * section out of a whole text, and ZbtDividirSeccion splits such a body into keys and, through its
 * defcmp line, into columns. Both compare names without regard to case. CadenaLarga and
 * PrimeraPalabra are tested on their own.
 */
#include <gtest/gtest.h>

#include "libs/ZbtBasic/ZbtCadenas.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"

using namespace zbt::basic;

// The object keeps the text between calls: false starts again, true appends after a CR LF.
// cadenas() hands out one shared object, so its text also lasts from call to call.
TEST(ZbtCadenas, CadenaLargaJoinsPiecesWithCrLf) {
  ZbtCadenas c;
  EXPECT_EQ(c.CadenaLarga("SELECT *", false), "SELECT *");
  EXPECT_EQ(c.CadenaLarga("FROM t", true), "SELECT *\r\nFROM t");
  EXPECT_EQ(c.CadenaLarga("WHERE 1", true), "SELECT *\r\nFROM t\r\nWHERE 1");
  EXPECT_EQ(c.CadenaLarga("nuevo", false), "nuevo");
  cadenas().CadenaLarga("a", false);
  EXPECT_EQ(cadenas().CadenaLarga("b", true), "a\r\nb");
}

// Blank lines around a body are dropped but those inside its lines' order are not tested. A next
// section that does not exist, like "nada", changes nothing.
TEST(ZbtCadenas, MidSeccionFindsTheBodyOfASection) {
  const QString text =
      "[VERSIONES]\r\nEjecutable = 3.5 \xC2\xAC 0\r\n[FINSECCION]\r\n"
      "[Form1]\r\nx = 1\r\n[finseccion]\r\n"
      "[FORM]\r\n\t\r\nCampo = A\r\nCampo2 = B\r\n\r\n[FINSECCION]\r\n"
      "[NOTAS]\r\nsin cierre\r\n\r\n";
  struct Case {
    const char* section;
    const char* next;
    QString body;
  } cases[] = {
      {"versiones", "", QString::fromUtf8("Ejecutable = 3.5 \xC2\xAC 0")},
      {"Form", "", "Campo = A\r\nCampo2 = B"},   // "[Form1]" is another section
      {"FORM1", "", "x = 1"},
      {"notas", "", "sin cierre"},               // no [FINSECCION]: up to the end
      {"VERSIONES", "Form1", QString::fromUtf8("Ejecutable = 3.5 \xC2\xAC 0")},
      {"FORM", "nada", "Campo = A\r\nCampo2 = B"},
      {"NOHAY", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZbtCadenas::MidSeccion(QString::fromUtf8(text.toUtf8()), c.section, c.next), c.body) << c.section;
  // A next section before [FINSECCION] ends the body there.
  EXPECT_EQ(ZbtCadenas::MidSeccion("[A]\nuno\n[B]\ndos\n[FINSECCION]\n", "a", "b"), "uno");
  // A header with nothing after it gives an empty body.
  EXPECT_EQ(ZbtCadenas::MidSeccion("[A]", "A"), "");
}

TEST(ZbtCadenas, PrimeraPalabra) {
  EXPECT_EQ(ZbtCadenas::PrimeraPalabra("  SELECT * FROM x"), "SELECT");
  EXPECT_EQ(ZbtCadenas::PrimeraPalabra("CALL\tsp()"), "CALL");
  EXPECT_EQ(ZbtCadenas::PrimeraPalabra("uno"), "uno");
  EXPECT_EQ(ZbtCadenas::PrimeraPalabra(""), "");
}

// A line splits at its first "=", so the SQL value keeps its own "a = b". A key with an empty
// value, like Vacio, gives the default.
TEST(ZbtDividirSeccion, KeysValuesAndColumnsOfASection) {
  const QString body = QString::fromUtf8(
      "defcmp      = Titulo ¬ Campo ¬ Tipo ¬ Ancho\r\n"
      "Campo1      = Código ¬ IdProd ¬ TEXTO ¬ 1200\r\n"
      "CAMPO2      = Nombre ¬ Nombre ¬ TEXTO\r\n"
      "\r\n"
      "SQL = SELECT a = b FROM t\r\n"
      "Vacio =   \r\n"
      "campo1 = repetido\r\n"
      "sin igual\r\n");
  ZbtDividirSeccion d;
  EXPECT_EQ(d.ValorClave("x", "def"), "def");  // nothing configured yet
  d.ConfigSeccion(body);
  // The five are defcmp, Campo1, CAMPO2, SQL and Vacio. The repeated campo1 is ignored and the
  // first value stays; the blank line and the one without "=" do not count.
  EXPECT_EQ(d.Count(), 5);
  struct Case {
    const char* key;
    const char* def;
    const char* value;
  } clave[] = {
      {"SQL", "", "SELECT a = b FROM t"}, {"sql", "", "SELECT a = b FROM t"}, {"Vacio", "d", "d"},
      {"Falta", "d", "d"},                {"CAMPO1", "", "Código ¬ IdProd ¬ TEXTO ¬ 1200"},
  };
  for (const auto& c : clave) EXPECT_EQ(d.ValorClave(c.key, c.def), QString::fromUtf8(c.value)) << c.key;
  struct Col {
    const char* key;
    const char* col;
    const char* value;
  } cols[] = {
      {"Campo1", "Titulo", "Código"}, {"campo1", "TIPO", "TEXTO"}, {"Campo1", "Ancho", "1200"},
      {"Campo2", "Ancho", "-"},       {"Campo2", "Campo", "Nombre"}, {"Campo3", "Tipo", "-"},
      {"Campo1", "NoHay", "-"},       {"Campo1", "", "-"},
  };
  // A column's place in defcmp picks the value: Tipo is third, so Campo1 gives "TEXTO". Campo2 has
  // three values, so Ancho, the fourth, falls back to the default.
  for (const auto& c : cols) EXPECT_EQ(d.ValorCol(c.key, c.col, "-"), QString::fromUtf8(c.value)) << c.key << c.col;
  // Configuring again replaces the old keys and columns, even with an empty body.
  d.ConfigSeccion("");
  EXPECT_EQ(d.Count(), 0);
  EXPECT_EQ(d.ValorCol("Campo1", "Tipo", "x"), "x");
}
