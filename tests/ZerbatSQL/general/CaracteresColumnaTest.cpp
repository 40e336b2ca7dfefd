// What a text column can hold, read from the server as the saves read it,
// against what the server itself stores: every character of a wide sample
// (control characters, Latin letters, Greek and Cyrillic, the signs of
// Windows-1252, symbols, characters beyond U+FFFF) written through the
// program's own session, whose mode is not strict, into columns of each
// character set and read back. A character the server keeps as written is
// one the check lets through; one it turns into "?" is one the check names.
#include <gtest/gtest.h>

#include <QSet>

#include "EntornoEmpresa.h"
#include "ZerbatSQL/general/LargoColumnas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace {

class CaracteresColumna : public zbt::test::PruebaEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("car"); }
};

QList<char32_t> Muestra() {
  QList<char32_t> m;
  for (char32_t c = 1; c < 0x600; ++c) m << c;
  for (char32_t c = 0x2000; c < 0x2300; ++c) m << c;
  m << 0xFB01 << 0xFFFD << 0x10000 << 0x1D11E << 0x1F600 << 0x1F1E8 << 0x10FFFF;
  return m;
}

TEST_F(CaracteresColumna, CadaJuegoNombraLoQueElServidorNoGuarda) {
  const struct {
    const char* columna;
    const char* juego;
  } columnas[] = {{"l", "latin1"}, {"m3", "utf8mb3"}, {"m4", "utf8mb4"}, {"a", "ascii"}, {"u", "ucs2"}, {"g", "greek"}};
  QStringList definicion{QStringLiteral("id INT PRIMARY KEY")};
  for (const auto& c : columnas) definicion << QStringLiteral("%1 VARCHAR(60) CHARACTER SET %2").arg(c.columna, c.juego);
  Preparar({"CREATE TABLE caracteres_prueba (" + definicion.join(", ") + ")"});
  QStringList filas;
  const QList<char32_t> muestra = Muestra();
  for (const char32_t c : muestra) {
    const QString valor = zbt::ado::ValorSQL(QString::fromUcs4(&c, 1));
    QStringList valores{QString::number(c)};
    for (int i = 0; i < 6; ++i) valores << valor;
    filas << "(" + valores.join(", ") + ")";
  }
  ASSERT_TRUE(ed_.ExecuteSQL("INSERT INTO caracteres_prueba VALUES " + filas.join(", "))) << ed_.LastErrorDesc().toStdString();
  const auto leidas = LeerColumnasTexto(ed_, QStringLiteral("caracteres_prueba"));
  ASSERT_TRUE(leidas);
  for (const auto& c : columnas) {
    SCOPED_TRACE(c.juego);
    const LargoColumna largo = leidas->value(QString::fromLatin1(c.columna));
    EXPECT_EQ(largo.juego, QString::fromLatin1(c.juego));
    EXPECT_EQ(largo.Seguro(), 60) << "sixty characters of any kind fit";
    QSet<uint> servidor, nombrados;
    for (const QString& id : sql_->rows(QStringLiteral("SELECT id FROM caracteres_prueba WHERE BINARY CONVERT(%1 USING utf8mb4) "
                                                       "<> BINARY m4").arg(QString::fromLatin1(c.columna))))
      servidor << id.toUInt();
    for (const char32_t ch : muestra)
      if (!largo.CaracterAjeno(QStringLiteral("a") + QString::fromUcs4(&ch, 1) + QStringLiteral("b")).isEmpty()) nombrados << ch;
    if (QLatin1String(c.juego) == QLatin1String("greek")) {
      // A set the check does not know is left to the server.
      EXPECT_FALSE(servidor.isEmpty());
      EXPECT_TRUE(nombrados.isEmpty());
      continue;
    }
    EXPECT_EQ(servidor.isEmpty(), QLatin1String(c.juego) == QLatin1String("utf8mb4")) << servidor.size();
    EXPECT_EQ(nombrados - servidor, QSet<uint>()) << "named, but the server keeps them";
    EXPECT_EQ(servidor - nombrados, QSet<uint>()) << "the server turns them into \"?\", and nothing says so";
  }
}

// The words of the refusal: the character and its code, the first one the
// column cannot hold, after a length that fits; a text too long is told by
// its length first.
TEST(RechazoDeTexto, NombraElPrimerCaracterAjenoOElLargo) {
  LargoColumna latin1{10, 10, false, QStringLiteral("latin1")}, utf8mb3{10, 30, true, QStringLiteral("utf8mb3")};
  const struct {
    const LargoColumna& largo;
    const char* texto;
    const char* rechazo;
  } casos[] = {
      {latin1, "€ “ñ” Ü", ""},
      {latin1, "Ωmega ω", "no admite el carácter << Ω >> (U+03A9)"},
      {latin1, "{X}; -- ☺", "no admite el carácter << ☺ >> (U+263A)"},
      {latin1, "ΩΩΩΩΩΩΩΩΩΩΩ", "admite como máximo 10 caracteres"},
      {utf8mb3, "ok 😀 ☺", "no admite el carácter << 😀 >> (U+1F600)"},
      {utf8mb3, "☺ Ω ñ €", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(c.largo.Rechazo(QString::fromUtf8(c.texto)).toStdString(), c.rechazo) << c.texto;
}

}  // namespace
