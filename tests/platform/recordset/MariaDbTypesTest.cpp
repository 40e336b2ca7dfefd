// Result columns of the real server turned into fields and rows: the ADO
// type code each column type reports, and values fetched as text read back
// as their types.
#include <gtest/gtest.h>

#include <mysql.h>

#include "RecordsetFixtures.h"
#include "TestDatabase.h"
#include "platform/recordset/MariaDbTypes.h"
#include "platform/vb/Currency.h"

using namespace zbt::recordset;
using namespace zbt::recordset::test;

namespace {

// Builds a table with one column per type and a single row, fetches it through the MariaDB C
// client and compares the resulting recordset with a list of expectations. Each entry of that list
// supplies the column definition, the literal to insert and the expected type, size and value. The
// entry's position is also the column's position in the table, the insert and the recordset, so
// one index serves them all. A running server is required, and the table lives in a scratch
// database.
struct Column {
  const char* definition;
  int type;
  // Numbers count display characters: INT has 11, ten digits and a sign, and DECIMAL(18,2) has 20,
  // with sign and point. Texts count characters, not bytes, so VARCHAR(40) stays 40 under utf8mb4.
  qint64 size;
  const char* value;  // SQL literal of the one row
  // An invalid QVariant means Null, which is also what the zero DATETIME must become.
  QVariant expected;
};

}  // namespace

TEST(MariaDbTypes, ColumnsReportTheirAdoTypesAndValuesLoad) {
  ZBT_REQUIRE_SERVER(server);
  zbt::test::ScratchDatabase db(server, QStringLiteral("rstypes"));
  ASSERT_TRUE(db.ok()) << db.error().toStdString();
  // The order matters: the checks at the end address c_tiny, c_int and c_dec as 0, 3 and 8.
  const Column columns[] = {
      {"c_tiny TINYINT", adTinyInt, 4, "-5", -5},
      {"c_utiny TINYINT UNSIGNED", adUnsignedTinyInt, 3, "250", 250},
      {"c_small SMALLINT", adSmallInt, 6, "-300", -300},
      {"c_int INT", adInteger, 11, "123456", 123456},
      {"c_uint INT UNSIGNED", adUnsignedInt, 10, "4000000000", qlonglong(4000000000LL)},
      {"c_big BIGINT", adBigInt, 20, "-9000000000", qlonglong(-9000000000LL)},
      {"c_float FLOAT", adSingle, 12, "1.5", 1.5},
      {"c_double DOUBLE", adDouble, 22, "0.1", 0.1},
      {"c_dec DECIMAL(18,2)", adNumeric, 20, "1234567.89", QVariant::fromValue(zbt::vb::Currency::fromRaw(12345678900LL))},  // exact
      {"c_bit BIT(1)", adBoolean, 1, "b'1'", true},
      {"c_date DATE", adDBDate, 10, "'2025-12-31'", QDate(2025, 12, 31)},
      {"c_time TIME", adDBTime, 10, "'08:30:15'", QTime(8, 30, 15)},
      {"c_dt DATETIME", adDBTimeStamp, 19, "'2025-12-31 23:59:58'", at(2025, 12, 31, 23, 59).addSecs(58)},
      {"c_zero DATETIME", adDBTimeStamp, 19, "'0000-00-00 00:00:00'", QVariant()},
      {"c_char CHAR(3)", adChar, 3, "'ab'", QStringLiteral("ab")},
      {"c_enum ENUM('S','N')", adChar, 1, "'N'", QStringLiteral("N")},
      {"c_var VARCHAR(40)", adVarChar, 40, "'Peña ñandú 中'", QString::fromUtf8("Peña ñandú 中")},
      {"c_text TEXT", adLongVarChar, 65535, "'largo'", QStringLiteral("largo")},
      {"c_varbin VARBINARY(8)", adVarBinary, 8, "x'00FF'", QByteArray("\x00\xFF", 2)},
      {"c_blob BLOB", adLongVarBinary, 65535, "x'89504E47'", QByteArray("\x89PNG")},
      {"c_null INT", adInteger, 11, "NULL", QVariant()},
  };
  QStringList defs, values;
  for (const Column& c : columns) {
    defs << QString::fromUtf8(c.definition);
    values << QString::fromUtf8(c.value);
  }
  zbt::test::TestConnection sql(server, db.name());
  // The primary key makes c_int a key column and NOT NULL, although its definition does not say
  // so.
  ASSERT_TRUE(sql.exec(QStringLiteral("SET sql_mode = ''; CREATE TABLE t (%1, PRIMARY KEY (c_int)) CHARACTER SET utf8mb4")
                           .arg(defs.join(u','))))
      << sql.error().toStdString();
  // With sql_mode empty the server accepts the zero date, which strict mode combined with
  // NO_ZERO_DATE would reject.
  ASSERT_TRUE(sql.exec(QStringLiteral("SET sql_mode = ''; INSERT INTO t VALUES (%1)").arg(values.join(u','))))
      << sql.error().toStdString();

  MYSQL* my = mysql_init(nullptr);
  ASSERT_TRUE(mysql_real_connect(my, server.host.toUtf8().constData(), server.user.toUtf8().constData(),
                                 server.password.toUtf8().constData(), db.name().toUtf8().constData(), server.port,
                                 nullptr, 0));
  // Has to come before the query, because the server converts result texts to the connection's
  // character set; one without 中 would lose it.
  mysql_set_character_set(my, "utf8mb4");
  ASSERT_EQ(mysql_query(my, "SELECT * FROM t"), 0) << mysql_error(my);
  MYSQL_RES* res = mysql_store_result(my);
  ASSERT_TRUE(res);
  auto rs = recordsetFromMariaDbResult(res, QStringLiteral("SELECT * FROM t"));
  // The result and the connection go away before any value is read, so the recordset must hold its
  // own copies.
  mysql_free_result(res);
  mysql_close(my);
  const FieldList& fields = rs->fields();
  const unsigned n = unsigned(fields.size());
  // Stops the test on a mismatch, since the loop below uses the same index for fields and columns.
  ASSERT_EQ(n, std::size(columns));
  EXPECT_EQ(rs->source(), QStringLiteral("SELECT * FROM t"));
  ASSERT_EQ(rs->recordCount(), 1);
  for (unsigned i = 0; i < n; ++i) {
    const Column& c = columns[i];
    EXPECT_EQ(fields[i].type, c.type) << c.definition;
    EXPECT_EQ(fields[i].definedSize, c.size) << c.definition;
    EXPECT_EQ(fields[i].baseTable, QStringLiteral("t"));
    // Only c_float and c_double expect a double and get a tolerance. The decimal is compared
    // exactly, as a Currency of raw 12345678900 for 1234567.89.
    if (c.expected.typeId() == QMetaType::Double) {
      EXPECT_NEAR(rs->value(int(i)).toDouble(), c.expected.toDouble(), 1e-6) << c.definition;
    } else {
      EXPECT_EQ(rs->value(int(i)), c.expected) << c.definition;
    }
  }
  EXPECT_TRUE(fields[3].isKey());
  EXPECT_FALSE(fields[3].attributes & adFldIsNullable);
  EXPECT_TRUE(fields[0].attributes & adFldIsNullable);
  EXPECT_EQ(fields[8].precision, 18);
  EXPECT_EQ(fields[8].numericScale, 2);
}
