// Values into SQL through the one literal module and back through the one
// converter: what the server stores (as its own client prints it) and what
// a single read and a recordset give back are the value we started with.
#include "Esperar.h"
#include "libs/ZbtAdoDB/Literales.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>

#include "EntornoPrueba.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "platform/vb/Decimal.h"

using namespace zbt::ado;
using zbt::vb::Currency;
using zbt::vb::Decimal;

namespace {

// The parse result is dereferenced unchecked, so t must be a well-formed decimal text.
QVariant dec(const char* t) { return QVariant::fromValue(*Decimal::parse(QByteArrayView(t))); }
// raw counts ten-thousandths: cur(-5) is -0.0005 and cur(-500) is -0.05.
QVariant cur(qint64 raw) { return QVariant::fromValue(Currency::fromRaw(raw)); }
// UTC has no daylight saving jumps, so a date and time built here cannot move with the time zone
// of the machine running the test.
QDateTime utc(QDate d, QTime t) { return QDateTime(d, t, Qt::UTC); }

class Literales : public zbt::test::PruebaConEntorno {
 protected:
  // What the server's own client prints for an expression (raw, no headers).
  QString cliente(const QString& sql) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The client takes the password from its environment, which keeps it off the command line.
    env.insert(QStringLiteral("MYSQL_PWD"), server_->password);
    p.setProcessEnvironment(env);
    // Without --raw the batch output would escape line breaks and backslashes, and the texts that
    // hold them would not match what the case expects.
    p.start(QStringLiteral("mariadb"), {QStringLiteral("-h") + server_->host, QStringLiteral("-P") + QString::number(server_->port),
                                        QStringLiteral("-u") + server_->user, QStringLiteral("-N"), QStringLiteral("-B"),
                                        QStringLiteral("--raw"), QStringLiteral("-D") + db_->name(), QStringLiteral("-e"), sql});
    // A client that cannot start or does not finish in time also lands here. The marker matches no
    // expected print, so the comparison fails with a readable reason.
    if (!p.waitForFinished(zbt::test::kEsperaMs)) return QStringLiteral("<client did not answer>");
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    // One line break goes, the one the client ends the row with; a break at the end of the value
    // itself would stay. An empty text prints as a bare break and comes out empty.
    if (out.endsWith(u'\n')) out.chop(1);
    return out;
  }
};

}  // namespace

// Each value takes two separate checks: the server's client prints what was stored, without the
// library's reading, and then LeerFilas and OpenRS must both give the starting value back.
TEST_F(Literales, EveryKindOfValueComesBackAsItWent) {
  struct Caso {
    const char* columna;
    QVariant valor;
    const char* impreso;              // what the client prints of `impresion`
    const char* impresion = "v";
    QVariant leido = QVariant();      // when it reads back as another kind (flags)
  };
  // HEX(v) stands in where the bytes do not print, and v+0 turns a bit into a number. "a\x01" "b"
  // is split because \x01b would be read as one escape. The NULL goes into a column with DEFAULT
  // 'x', so falling back to the default would show. 999999999999999.9999 needs dec: in
  // ten-thousandths it is 9999999999999999999, over the qint64 limit of 9223372036854775807. Byte
  // arrays give their length because they hold a zero byte.
  const Caso casos[] = {
      {"varchar(60)", QStringLiteral("D'Artagnan; -- # {B} [B] \\ ' ''"), "D'Artagnan; -- # {B} [B] \\ ' ''"},
      {"text", QStringLiteral("línea 1\r\nlínea 2\n; DROP TABLE x; --"), "línea 1\r\nlínea 2\n; DROP TABLE x; --"},
      {"varchar(10)", QStringLiteral("a\x01" "b"), "610162", "HEX(v)"},
      {"varchar(10)", QStringLiteral(""), "", "v"},
      {"varchar(10) DEFAULT 'x'", QVariant(), "NULL"},
      {"int", 2147483647, "2147483647"},
      {"int", -2147483647 - 1, "-2147483648"},
      {"bigint", QVariant(qlonglong(-9223372036854775807LL - 1)), "-9223372036854775808"},
      {"bigint unsigned", QVariant(qulonglong(18446744073709551615ULL)), "18446744073709551615"},
      {"double", 0.1, "0.1"},
      {"double", 1e300, "1e300"},
      {"double", -2.2250738585072014e-308, "-2.2250738585072014e-308"},
      {"double", 123456789.12345678, "123456789.12345678"},
      {"decimal(19,4)", cur(1234567890123456789LL), "123456789012345.6789"},
      {"decimal(19,4)", dec("999999999999999.9999"), "999999999999999.9999"},
      {"decimal(19,4)", cur(-5), "-0.0005"},
      {"decimal(10,2)", cur(-500), "-0.05"},
      {"decimal(65,30)", dec("12345678901234567890123456789012345.123456789012345678901234567890"),
       "12345678901234567890123456789012345.123456789012345678901234567890"},
      {"decimal(30,8)", dec("-0.00000001"), "-0.00000001"},
      {"date", QDate(2024, 2, 29), "2024-02-29"},
      {"date", QDate(1, 1, 1), "0001-01-01"},
      {"datetime", utc(QDate(2026, 1, 31), QTime(8, 0)), "2026-01-31 08:00:00"},
      {"datetime(3)", utc(QDate(2026, 12, 14), QTime(23, 59, 59, 999)), "2026-12-14 23:59:59.999"},
      {"datetime(6)", utc(QDate(1999, 12, 31), QTime(0, 0, 0, 1)), "1999-12-31 00:00:00.001000"},
      {"time(3)", QTime(13, 45, 1, 250), "13:45:01.250"},
      {"time", QTime(0, 0), "00:00:00"},
      {"tinyint", true, "-1", "v", -1},
      {"tinyint", false, "0", "v", 0},
      {"bit(1)", true, "1", "v+0"},
      {"varbinary(10)", QByteArray("\x00\x01'\xff", 4), "000127FF", "HEX(v)"},
      {"blob", QByteArray("\\'\"\x00", 4), "5C272200", "HEX(v)"},
  };
  int n = 0;
  for (const Caso& c : casos) {
    // The number names a table per case (t1, t2...), as each case needs its own column type.
    ++n;
    const QString literal = Literal(c.valor);
    SCOPED_TRACE(QStringLiteral("%1 %2 <- %3").arg(n).arg(QLatin1String(c.columna), literal).toStdString());
    const QString tabla = QStringLiteral("t%1").arg(n);
    // arg with two texts fills both markers in one pass, so a percent sign and digit inside the
    // literal would not be taken for a marker.
    zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE %1 (id int PRIMARY KEY, v %2)").arg(tabla, QLatin1String(c.columna)),
                              QStringLiteral("INSERT INTO %1 VALUES (1, %2)").arg(tabla, literal)});
    EXPECT_EQ(cliente(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(c.impresion), tabla)), QString::fromUtf8(c.impreso));
    // A bool kept in a tinyint reads back as a number: true goes in and -1 is expected. The NULL
    // case has neither value set, so an invalid variant is expected.
    const QVariant esperado = c.leido.isValid() ? c.leido : c.valor;
    FilasLeidas f;
    ASSERT_TRUE(ed_.LeerFilas(QStringLiteral("SELECT v FROM %1").arg(tabla), f));
    const QVariant unico = f.filas.at(0).at(0);
    auto rs = ed_.OpenRS(QStringLiteral("SELECT v FROM %1").arg(tabla), 1, 3, false, true);
    ASSERT_TRUE(rs);
    const QVariant delRecordset = rs->value(0);
    for (const QVariant& leido : {unico, delRecordset}) {
      EXPECT_EQ(leido.isValid(), esperado.isValid());
      // For NULL, being invalid is the whole check; there is no value left to compare.
      if (!esperado.isValid()) continue;
      EXPECT_EQ(Literal(leido), Literal(esperado)) << "as a literal again";
      // Flags and integers compare by number, since the column may give back another integer type
      // than the one that went in. Texts compare as text, and the rest as variants.
      if (esperado.typeId() == QMetaType::Bool || esperado.typeId() == QMetaType::Int)
        EXPECT_EQ(leido.toLongLong(), esperado.toLongLong());
      else if (esperado.typeId() == QMetaType::QString)
        EXPECT_EQ(leido.toString(), esperado.toString());
      else
        EXPECT_EQ(leido, esperado) << leido.typeName() << " " << leido.toString().toStdString();
    }
  }
}

TEST_F(Literales, ZeroDatesAndWhatNoQDateHoldsReadTheSameEverywhere) {
  // Setting the whole mode drops any strict or no-zero-date setting of the session, which could
  // refuse '0000-00-00' in the INSERT. It has to run first, on the same connection.
  zbt::test::Preparar(ed_, {QStringLiteral("SET SESSION sql_mode = 'NO_BACKSLASH_ESCAPES'"),
                            QStringLiteral("CREATE TABLE z (d date, dt datetime(6), t time(6))"),
                            QStringLiteral("INSERT INTO z VALUES ('0000-00-00', '2026-05-06 07:08:09.123456', '-838:59:59.000001')")});
  FilasLeidas f;
  ASSERT_TRUE(ed_.LeerFilas(QStringLiteral("SELECT d, dt, t FROM z"), f));
  auto rs = ed_.OpenRS(QStringLiteral("SELECT d, dt, t FROM z"), 1, 3, false, true);
  ASSERT_TRUE(rs);
  // Both ways of reading must agree column by column, also for the time, which no QTime can hold:
  // it is negative and longer than a day.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.filas[0][size_t(i)], rs->value(i)) << i;
  EXPECT_FALSE(rs->value(0).isValid()) << "the zero date reads as Null";
  EXPECT_EQ(rs->value(1).toDateTime(), utc(QDate(2026, 5, 6), QTime(7, 8, 9, 123))) << "no zone, no shift";
  // What the server stored stays at hand for a faithful copy.
  EXPECT_EQ(rs->storedValue(0).toString(), QStringLiteral("0000-00-00"));
  // QTime stops at milliseconds, so value gives .123 while storedValue keeps all six digits,
  // .123456.
  EXPECT_EQ(rs->storedValue(1).toString(), QStringLiteral("2026-05-06 07:08:09.123456"));
  EXPECT_EQ(rs->storedValue(2).toString(), QStringLiteral("-838:59:59.000001"));
}

TEST_F(Literales, NamesAndDateSeparators) {
  // The column is created with its quoting written by hand, the inner backtick doubled.
  // IdentificadorSQL and NombreSQL must each arrive at that same name from the plain text, or the
  // INSERT or the SELECT finds no such column.
  zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE %1 (`raro ``nombre` int)").arg(NombreSQL(db_->name() + QStringLiteral(".tabla"))),
                            QStringLiteral("INSERT INTO tabla (%1) VALUES (7)").arg(IdentificadorSQL(QStringLiteral("raro `nombre")))});
  EXPECT_EQ(ed_.Formula(QStringLiteral("SELECT %1 FROM %2").arg(NombreSQL(QStringLiteral("raro `nombre")),
                                                                NombreSQL(db_->name() + QStringLiteral(".tabla")))).toInt(), 7);
  // By default a dot separates database and table, as in the names above; with ParteDelNombre it
  // stays inside a single quoted name.
  EXPECT_EQ(NombreSQL(QStringLiteral("a.b"), PuntoEnNombre::ParteDelNombre), QStringLiteral("`a.b`"));
  EXPECT_EQ(LiteralFecha(QDate(2026, 3, 4), {u'/', true}), QStringLiteral("'2026/03/04'"));
  EXPECT_EQ(LiteralFecha(QDate(2026, 3, 4), {u'/', false}), QStringLiteral("2026/03/04"));
  // The server must read the date with slashes as the same day as the default form.
  EXPECT_EQ(ed_.Formula(QStringLiteral("CAST(%1 AS DATE) = %2").arg(LiteralFecha(QDate(2026, 3, 4), {u'/', true}),
                                                                 LiteralFecha(QDate(2026, 3, 4)))).toInt(), 1);
  // SQL has no literal for a NaN, so it is written as NULL.
  EXPECT_EQ(Literal(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NULL"));
}

// Amounts add up exactly: ten thousand decimal(19,4) values, large enough that
// a double keeps only about fifteen of their digits, summed by the library
// equal the server's SUM() to the last digit.
TEST_F(Literales, TenThousandAmountsAddUpLikeTheServersSum) {
  zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE importes (id int PRIMARY KEY, valor decimal(19,4) NOT NULL)")});
  // A fixed seed gives the same amounts on each run, so a failure can be repeated.
  QRandomGenerator azar(20261214);
  QStringList filas;
  for (int i = 1; i <= 10000; ++i) {
    // Amounts stay under 10^16 ten-thousandths, and every third is negative. With 6667 positive
    // and 3333 negative the total comes near 1.67 * 10^19 ten-thousandths, more than a qint64
    // holds, so the sum needs a Decimal.
    const qint64 raw = qint64(azar.bounded(Q_INT64_C(9999999999999999))) * (i % 3 == 0 ? -1 : 1);
    filas << QStringLiteral("(%1, %2)").arg(i).arg(Literal(cur(raw)));
    // Rows go 1000 to an INSERT. Nothing is sent after the loop, so the number of rows must stay a
    // multiple of 1000; the recordCount check below would catch a remainder left out.
    if (filas.size() == 1000) {
      zbt::test::Preparar(ed_, {QStringLiteral("INSERT INTO importes VALUES ") + filas.join(u',')});
      filas.clear();
    }
  }
  auto rs = ed_.OpenRS(QStringLiteral("SELECT valor FROM importes"), 1, 3, false, true);
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->recordCount(), 10000);
  const Decimal suma = zbtAdoBL().SumarCampo(rs, QStringLiteral("valor"));
  double sumaDoble = 0;
  // The walk starts again from the first row, wherever the sum above left the recordset.
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) sumaDoble += rs->value(0).toDouble();
  const QVariant servidor = ed_.Formula(QStringLiteral("SELECT SUM(valor) FROM importes"));
  // The texts must match too, so the number of decimals counts as well as the amount.
  EXPECT_EQ(suma.toString(), servidor.toString());
  EXPECT_EQ(suma, *zbt::vb::exactDecimal(servidor));
  EXPECT_NE(Decimal::fromDouble(sumaDoble), suma) << "a sum of doubles would not do";
}
