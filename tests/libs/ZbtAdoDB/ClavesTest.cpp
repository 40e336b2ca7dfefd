// Password texts: the digest the program computes is the server's own, for
// every text a user may type, and every literal form a password or a digest
// takes in a statement is masked before the statement is shown or logged.
#include <gtest/gtest.h>

#include "EntornoPrueba.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/DigestoClave.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"

using namespace zbt::ado;

namespace {

using Claves = zbt::test::PruebaConEntorno;

TEST_F(Claves, TheDigestIsTheServersPassword) {
  // A new connection starts in the server's default mode, so the mode has to be set before the
  // first literal is sent. In another mode the server may read the backslashes in the samples as
  // escapes and digest a different text.
  zbt::test::TestConnection sql(*server_);
  // The literals are written for the program's sessions.
  ASSERT_TRUE(sql.exec(QStringLiteral("SET SESSION sql_mode = '%1'").arg(QLatin1String(kModoSesion))));
  const QString claves[] = {QString(), QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("gerente"),
                            QString::fromUtf8("ñandú 漢字 テスト"), QStringLiteral("it's \"q\" ; -- {X} [X] /*IGNOREERROR*/"),
                            QStringLiteral("C:\\\\dir\\\\"), QStringLiteral("tab\there\r\nline") + QChar(u'\x01'),
                            QString(200, QChar(u'z'))};
  for (const QString& clave : claves) {
    SCOPED_TRACE(clave.toStdString());
    // ValorSQL writes a null QString as NULL, so the null sample is sent as an empty text. The
    // server then digests an empty password instead of evaluating PASSWORD(NULL).
    const QString servidor = sql.scalar(QStringLiteral("SELECT PASSWORD(%1)").arg(ValorSQL(clave.isNull() ? QString::fromLatin1("") : clave)))
                                 .value_or(QStringLiteral("<null>"));
    EXPECT_EQ(DigestoClave(clave), servidor);
    // An empty password has an empty digest, and that does not count as a digest. Of the nine
    // samples only the null one expects false here; the single blank is a password like the
    // others.
    EXPECT_EQ(EsDigestoClave(DigestoClave(clave)), !clave.isEmpty());
  }
  EXPECT_EQ(ValorSQL(DigestoClave(QString())), QStringLiteral("''")) << "an empty password is an empty text, never NULL";
  // Both texts are one step away from a valid digest, which is an asterisk and forty hex digits:
  // the first has only thirty-nine digits, the second has forty but starts with x.
  EXPECT_FALSE(EsDigestoClave(QStringLiteral("*94BDCEBE19083CE2A1F959FD02F964C7AF4CFC2")));
  EXPECT_FALSE(EsDigestoClave(QStringLiteral("x94BDCEBE19083CE2A1F959FD02F964C7AF4CFC29")));
}

TEST(OcultarClaves, EveryLiteralFormIsMasked) {
  const QString digesto = DigestoClave(QStringLiteral("secreta"));
  // The mask replaces the whole literal, including a charset or hex prefix, and has four asterisks
  // whatever the length was. Double quotes come back as single quotes, while blanks around the
  // literal stay: password ( "secreta" ) becomes password ( '****' ).
  const struct {
    QString texto, oculto;
  } casos[] = {
      {"DRIVER={MySQL};SERVER=h;UID=u;PWD=secreta;DATABASE=d", "DRIVER={MySQL};SERVER=h;UID=u;PWD=****;DATABASE=d"},
      {"SELECT PASSWORD('sec''reta')", "SELECT PASSWORD('****')"},
      {"SELECT password ( \"secreta\" )", "SELECT password ( '****' )"},
      {"UPDATE usuarios SET Password = PASSWORD(" + ValorSQL(QStringLiteral("se\x01" "creta")) + ") WHERE IdUsuario = 'ANA'",
       "UPDATE usuarios SET Password = PASSWORD('****') WHERE IdUsuario = 'ANA'"},
      {"SELECT PASSWORD(_utf8mb4'secreta'), PASSWORD(X'736563726574'), PASSWORD(0x736563)",
       "SELECT PASSWORD('****'), PASSWORD('****'), PASSWORD('****')"},
      {"CREATE USER 'u'@'%' IDENTIFIED BY 'secreta'", "CREATE USER 'u'@'%' IDENTIFIED BY '****'"},
      {"ALTER USER 'u'@'%' IDENTIFIED BY _utf8mb4 X'7365630163'", "ALTER USER 'u'@'%' IDENTIFIED BY '****'"},
      {"CREATE USER IF NOT EXISTS 'u'@'%' IDENTIFIED BY PASSWORD '" + digesto + "'",
       "CREATE USER IF NOT EXISTS 'u'@'%' IDENTIFIED BY PASSWORD '****'"},
      {"SET PASSWORD FOR 'u'@'%' = '" + digesto + "'", "SET PASSWORD FOR 'u'@'%' = '****'"},
      {"SET PASSWORD FOR 'u'@'%' = PASSWORD('secreta')", "SET PASSWORD FOR 'u'@'%' = PASSWORD('****')"},
      {"CALL base.ingreso_usuarios('GERENTE', '" + digesto + "')", "CALL base.ingreso_usuarios('GERENTE', '****')"},
      // Texts that hold no password stay as they are.
      {"SELECT 'PASSWORD' AS p, Nombre FROM usuarios WHERE Nota = 'IDENTIFIED'",
       "SELECT 'PASSWORD' AS p, Nombre FROM usuarios WHERE Nota = 'IDENTIFIED'"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(OcultarClaves(c.texto), c.oculto);
    // Inputs with a doubled quote or only hex digits do not contain the plain word to begin with,
    // so for them the comparison above is the real check.
    EXPECT_FALSE(OcultarClaves(c.texto).contains(QStringLiteral("secreta")));
  }
}

}  // namespace
