/*
 * Checks the test server and its scratch databases before other tests rely on them: accents
 * survive a round trip, table names match in any case, and strict mode is off.
 */
#include <gtest/gtest.h>

#include "TestDatabase.h"

using namespace zbt::test;

TEST(TestServer, RunsStatementsInAScratchDatabase) {
  ZBT_REQUIRE_SERVER(server);
  QString name;
  {
    ScratchDatabase db(server, QStringLiteral("srv"));
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    name = db.name();
    TestConnection c(server, db.name());
    ASSERT_TRUE(c.ok()) << c.error().toStdString();
    ASSERT_TRUE(c.exec(QStringLiteral("CREATE TABLE Productos (Codigo varchar(20) PRIMARY KEY, Nombre varchar(60))")));
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO productos VALUES ('A1','Café')")));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nombre FROM PRODUCTOS")), QStringLiteral("Café"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT @@lower_case_table_names")), QStringLiteral("1"));
    EXPECT_FALSE(c.scalar(QStringLiteral("SELECT @@sql_mode")).value_or("").contains("STRICT"));
  }
  // The scratch database went out of scope above, so a connection without a database must find no
  // schema of that name.
  TestConnection c(server);
  EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name='%1'").arg(name)),
            QStringLiteral("0"));
}
