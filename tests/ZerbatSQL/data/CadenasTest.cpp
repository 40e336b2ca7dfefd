/*
 * Exercises a keyed collection of texts in its two modes. In memory, asking for an unknown key
 * adds an empty item; with a database behind it, the text is fetched by key on first use and kept
 * from then on. Both modes answer a call they cannot serve with a message and a null pointer.
 */
#include "ZerbatSQL/data/Cadenas.h"

#include <gtest/gtest.h>

#include "EntornoPrueba.h"
#include "platform/vb/VbError.h"

using zbt::test::scriptedDialogs;

namespace {

TEST(CadenasMemoria, MissingKeyGivesOneEmptyItemAndErrorsReachTheCaller) {
  Cadenas c;
  c.Add(QStringLiteral("A"), QStringLiteral("uno"));
  const CadenaPtr b = c.Item(QStringLiteral("B"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Str, QString());
  // Keys ignore letter case, and the item made by the first request is the one returned, so the
  // count stays at 2.
  EXPECT_EQ(c.Item(QStringLiteral("b")), b);
  EXPECT_EQ(c.Count(), 2);
  EXPECT_EQ(c.Item(1)->Str, QStringLiteral("uno"));
  EXPECT_FALSE(c.ExisteItem(3));
  // Adding a key twice or removing an absent one throws to the caller instead of showing a dialog.
  EXPECT_THROW(c.Add(QStringLiteral("a"), {}), zbt::vb::VbError);
  EXPECT_THROW(c.Remove(QStringLiteral("Z")), zbt::vb::VbError);
  c.Remove(QStringLiteral("A"));
  EXPECT_FALSE(c.ExisteItem(QStringLiteral("A")));

  scriptedDialogs().answer(zbt::ui::Answer::Ok, QStringLiteral("Llamada incorrecta a la clase [Cadena]"));
  EXPECT_EQ(c.Item(QString()), nullptr);
}

class CadenasBD : public zbt::test::PruebaConEntorno {
 protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE textos (clave VARCHAR(20) PRIMARY KEY, cuerpo LONGTEXT)"),
                              QStringLiteral("INSERT INTO textos VALUES ('saludo', 'Hola'), ('O''Neil', 'con comilla')")});
    // Table, key field and text field are set here but the connection is not, because the test
    // first asks for a text without one.
    c_.setTipo(Cadenas::kBaseDatos);
    c_.setTabla(QStringLiteral("textos"));
    c_.setCampo(QStringLiteral("clave"));
    c_.setCampoBlob(QStringLiteral("cuerpo"));
  }
  Cadenas c_;
};

// Each text is read once; a key without a row is asked again next time.
TEST_F(CadenasBD, LoadsEachTextOnce) {
  scriptedDialogs().answer(zbt::ui::Answer::Ok, QStringLiteral("No se ha establecido conexion con la Base de Datos"));
  EXPECT_EQ(c_.Item(QStringLiteral("saludo")), nullptr);
  c_.ED = &ed_;
  EXPECT_EQ(c_.Item(QStringLiteral("saludo"))->Str, QStringLiteral("Hola"));
  EXPECT_EQ(c_.Item(QStringLiteral("O'Neil"))->Str, QStringLiteral("con comilla"));
  EXPECT_EQ(c_.Item(QStringLiteral("nada")), nullptr);
  // The absent key left no empty item behind, unlike in memory; otherwise the row inserted below
  // would never be seen.
  EXPECT_EQ(c_.Count(), 2);

  zbt::test::Preparar(ed_, {QStringLiteral("UPDATE textos SET cuerpo = 'Cambiado'"),
                            QStringLiteral("INSERT INTO textos VALUES ('nada', 'ahora si')")});
  EXPECT_EQ(c_.Item(QStringLiteral("saludo"))->Str, QStringLiteral("Hola"));
  EXPECT_EQ(c_.Item(QStringLiteral("nada"))->Str, QStringLiteral("ahora si"));
}

}  // namespace
