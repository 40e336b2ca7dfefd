/*
 * Checks that texts, LIKE patterns, names and numbers written into a statement stand for
 * themselves and cannot change its meaning. The first two tests make a round trip: they fill a
 * table through the environment, then read it back with conditions built by the quoting functions.
 * The last one needs no server and compares the written text directly.
 */
#include "libs/ZbtAdoDB/Comillas.h"

#include <gtest/gtest.h>

#include "EntornoPrueba.h"

using namespace zbt::ado;

namespace {

// Each text holds something a statement could misread: quotes, a trailing backslash, wildcards, a
// NUL character, letters outside ASCII. The position in the list is also the row's id, so O'Brien
// is row 0.
const QStringList kValoresDificiles{
    QStringLiteral("O'Brien"), QStringLiteral("C:\\Datos\\"), QStringLiteral("50% de _todo_"),
    QStringLiteral("año ñandú"), QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), QStringLiteral("''\\'"),
    QStringLiteral("!%!_")};

using Comillas = zbt::test::PruebaConEntorno;

TEST_F(Comillas, ValuesComeBackUnchangedFromTheServer) {
  ZbtADO& ed = ed_;
  zbt::test::Preparar(ed, {QStringLiteral("CREATE TABLE v (id INT PRIMARY KEY, t VARCHAR(100))")});
  for (int i = 0; i < kValoresDificiles.size(); ++i) {
    const QString& valor = kValoresDificiles[i];
    // The value is filled in by the last arg call. If it went in first, a text containing
    // something like %2 would itself be taken as a place to fill.
    ASSERT_TRUE(ed.ExecuteSQL(QStringLiteral("INSERT INTO v VALUES (%1, %2)").arg(i).arg(ValorSQL(valor))))
        << ed.LastErrorDesc().toStdString();
    EXPECT_EQ(ed.ObtenerDato(QStringLiteral("v"), QStringLiteral("id"), QString::number(i), QStringLiteral("t"), {}, {}),
              valor);
    // The same value found as a key through the environment's own quoting.
    EXPECT_EQ(ed.ObtenerDato(QStringLiteral("v"), QStringLiteral("t"), valor, QStringLiteral("id"),
                             QStringLiteral("'"), -1).toInt(), i);
  }
}

TEST_F(Comillas, LikePatternsMatchOnlyTheTextItself) {
  ZbtADO& ed = ed_;
  zbt::test::Preparar(ed, {QStringLiteral("CREATE TABLE v (t VARCHAR(100))"),
                           QStringLiteral("INSERT INTO v VALUES ('50% de _todo_'), ('50x de ytodoz'), ('50% y mas'), "
                                          "('!%!_'), ('a!b'), ('C:\\\\x')")});
  // The text is matched literally, while the prefix and suffix are pattern and keep their
  // wildcards. "50%" with the suffix "%" finds the two rows that begin with 50% and not '50x de
  // ytodoz'; "!" between two "%" finds '!%!_' and 'a!b'.
  struct Caso { QString texto, prefijo, sufijo; int filas; };
  const Caso casos[] = {
      {QStringLiteral("50% de _todo_"), {}, {}, 1},  // the wildcards inside are literal
      {QStringLiteral("50%"), {}, QStringLiteral("%"), 2},
      {QStringLiteral("!%!_"), {}, {}, 1},
      {QStringLiteral("!"), QStringLiteral("%"), QStringLiteral("%"), 2},
      {QStringLiteral("C:\\\\x"), {}, {}, 1},  // backslashes are literal in the value and the pattern
  };
  for (const Caso& c : casos) {
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM v WHERE ") +
                        CondicionLike(QStringLiteral("t"), c.texto, c.prefijo, c.sufijo);
    // Formula takes an expression, so the SELECT goes in parentheses as a scalar subquery.
    EXPECT_EQ(ed.Formula(QStringLiteral("(%1)").arg(sql)).toInt(), c.filas) << sql.toStdString();
  }
}

TEST(ComillasTexto, IdentifiersAreQuotedWithBackticks) {
  EXPECT_EQ(IdentificadorSQL(QStringLiteral("tabla`rara")), QStringLiteral("`tabla``rara`"));
  EXPECT_TRUE(EsIdentificadorSimple(u"productos"));
  EXPECT_TRUE(EsIdentificadorSimple(u"empresa.productos"));
  EXPECT_FALSE(EsIdentificadorSimple(u"productos; DROP TABLE x"));
  // Only one or two plain runs joined by one dot go bare; a trailing line
  // break, an empty part or a third part is quoted.
  for (const char16_t* nombre : {u"", u".a", u"a.", u"a..b", u"a.b.c", u"Año", u"a b", u"a\n", u"a-b", u"`a`"})
    EXPECT_FALSE(EsIdentificadorSimple(nombre)) << QString::fromUtf16(nombre).toStdString();
  EXPECT_TRUE(EsIdentificadorSimple(u"$c_1.T9"));
  // NombreSQL adds backticks only to names that are not simple, which is why the line break has to
  // be recognised above: a name let through bare would be sent with it.
  EXPECT_EQ(NombreSQL(QStringLiteral("a\n")), QStringLiteral("`a\n`"));
  EXPECT_EQ(NumeroSQL(QStringLiteral("12.5")), QStringLiteral("12.5"));
  // Text that is not wholly a number is written as NULL, so the tail of "1 OR 1=1" never reaches
  // the condition.
  EXPECT_EQ(NumeroSQL(QStringLiteral("1 OR 1=1")), QStringLiteral("NULL"));
  EXPECT_EQ(ValorSQL(QString()), QStringLiteral("NULL"));
}

}  // namespace
