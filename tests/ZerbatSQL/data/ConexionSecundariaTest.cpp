/*
 * Checks how connection texts are built, parsed and used to open ADO connections. Kind 1 yields a
 * Jet text, kinds 2 and 3 yield MySQL driver texts, and kind 4 yields an empty text, which the
 * failure test relies on as a kind that cannot open. The last test needs a live server and takes
 * its host, port and account from it. The scripted dialogs and the debug flag are shared by the
 * tests, so the tests that open connections reset the former and the last one restores the latter.
 */
#include "ZerbatSQL/data/ConexionSecundaria.h"

#include <gtest/gtest.h>

#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/ui/DebugMode.h"

using zbt::test::scriptedDialogs;

namespace {

TEST(ConexionSecundaria, ConnectionTextsByKind) {
  struct Caso { int tipo; QString servidor, base, esperado; };
  // Kind 1 joins folder and base as they come: "C:\Datos" with "empresa" gives
  // "C:\Datosempresa.mdb", so the caller supplies the final backslash. The extension is added just
  // when missing, whatever its case. Kind 2 keeps the blank in "srv " while base, user and
  // password are trimmed.
  const Caso casos[] = {
      {1, QStringLiteral("C:\\Datos\\"), QStringLiteral("empresa"),
       QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Datos\\empresa.mdb;Persist Security Info=False")},
      {1, QStringLiteral(" C:\\Datos\\ "), QStringLiteral("EMPRESA.MDB "),
       QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Datos\\EMPRESA.MDB;Persist Security Info=False")},
      {1, QStringLiteral("C:\\Datos"), QStringLiteral("empresa"),
       QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Datosempresa.mdb;Persist Security Info=False")},
      {2, QStringLiteral("srv "), QStringLiteral(" emp "),
       QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=srv ;DATABASE=emp;UID=ana;PWD=x;OPTION=3")},
      {3, QStringLiteral("srv"), QStringLiteral("emp"),
       QStringLiteral("DRIVER={MySQL ODBC 5.1 Driver};SERVER=srv;DATABASE=emp;UID=ana;PWD=x;OPTION=3")},
      {4, QStringLiteral("srv"), QStringLiteral("emp"), QString()},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TextoConexionADO(c.tipo, c.servidor, c.base, QStringLiteral(" ana"), QStringLiteral("x ")), c.esperado) << c.tipo;
  // A part splits at its first "=", so "PWD=a=b" gives "a=b". Keys are looked up in upper case,
  // also for "port", and the braces around the driver are dropped.
  const auto claves = ClavesConexion(QStringLiteral("DRIVER={MySQL ODBC 5.1 Driver};SERVER=h;PWD=a=b;port=3307"));
  EXPECT_EQ(claves.value(QStringLiteral("DRIVER")), QStringLiteral("MySQL ODBC 5.1 Driver"));
  EXPECT_EQ(claves.value(QStringLiteral("PWD")), QStringLiteral("a=b"));
  EXPECT_EQ(claves.value(QStringLiteral("PORT")), QStringLiteral("3307"));
}

TEST(ConexionSecundaria, FailuresAnswerFalseWithoutAMessage) {
  scriptedDialogs().reset();
  ConexionADOPtr cn;
  EXPECT_FALSE(AbrirConexionADO(cn, 4, QStringLiteral("srv"), QStringLiteral("emp"), {}, {}));
  // The pointer starts null and even a failed opening fills it; without this check the State()
  // calls would go through a null pointer.
  ASSERT_TRUE(cn);
  EXPECT_EQ(cn->State(), 0);
  EXPECT_FALSE(AbrirConexionADO(cn, 1, QStringLiteral("/no/existe/"), QStringLiteral("empresa"), {}, {}));
  EXPECT_EQ(cn->State(), 0);
  EXPECT_TRUE(scriptedDialogs().prompts().isEmpty());
}

TEST(ConexionSecundaria, MySqlKindsOpenANativeConnectionAndHideThePasswordInDebug) {
  ZBT_REQUIRE_SERVER(server);
  scriptedDialogs().reset();
  zbt::ui::setDebugMode(true);
  // Queued before the opening, because in debug mode the connection text is shown during that
  // call.
  scriptedDialogs().closeText(QStringLiteral("PWD=****"));
  ConexionADOPtr cn;
  const QString driver = QStringLiteral("DRIVER={MariaDB};PORT=%1").arg(server.port);
  const bool ok = AbrirConexionADO(cn, 3, server.host, QStringLiteral("mysql"), server.user, server.password, driver);
  // Restored before the assertion below, which leaves the test on failure and would keep debug
  // mode on for later tests.
  zbt::ui::setDebugMode(false);
  ASSERT_TRUE(ok) << cn->LastError().toStdString();
  EXPECT_FALSE(scriptedDialogs().prompts().first().text.contains(server.password));
  EXPECT_EQ(cn->State(), 1);
  const auto rs = cn->Execute(QStringLiteral("SELECT 1 AS uno UNION SELECT 2"));
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->recordCount(), 2);
  cn->Close();
  EXPECT_EQ(cn->State(), 0);
}

}  // namespace
