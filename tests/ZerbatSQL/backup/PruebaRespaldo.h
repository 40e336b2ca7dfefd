#pragma once
// What the backup tests share: a table holding every kind of value a dump
// can damage, and the mariadb tools as the oracle (ClienteMariaDB.h:
// mariadb-dump of the base tables, the mariadb client loading a file).
#include <QString>
#include <QStringList>

#include "tests/support/ClienteMariaDB.h"
#include "tests/support/SesionEmpresa.h"
#include "tests/support/TestDatabase.h"

namespace zbt::test {

// DECIMAL and DATETIME/TIME at their extremes, a 0 in the auto-increment
// column, blobs with NUL, 0xFF, quotes and Ctrl-Z, texts with quotes,
// backslashes, CR, LF, CR LF, "ñ", CJK and the system's own markers, a row
// of defaults, a row of NULLs, and empty texts where the column has a
// default.
inline QStringList FilasMuestra() {
  return {
      QStringLiteral("CREATE TABLE muestra (id int NOT NULL AUTO_INCREMENT, monto decimal(19,4) DEFAULT 1.5, "
                     "momento datetime(6) NULL, hora time(6), datos blob, texto text, "
                     "nombre varchar(40) NOT NULL DEFAULT 'predeterminado', sucursal varchar(10) DEFAULT '01', "
                     "fecha date, d double, fl float, bu bigint unsigned, b1 bit(1), ts timestamp(3) NULL DEFAULT NULL, "
                     "PRIMARY KEY (id)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
      QStringLiteral("SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',NO_AUTO_VALUE_ON_ZERO')"),
      QStringLiteral("INSERT INTO muestra VALUES (0, -922337203685477.5808, '0000-00-00 00:00:00', '-838:59:59.999999', "
                     "X'00', 'línea 1\r\nlínea 2\nsolo LF\rsolo CR\r\n', '', '', NULL, 5e-324, -1.17549e-38, 0, b'0', "
                     "'1970-01-02 00:00:00.999')"),
      QStringLiteral("INSERT INTO muestra VALUES (1, 999999999999999.9999, '9999-12-31 23:59:59.999999', '838:59:59', "
                     "X'00FF27225C0D0A1A', 'it''s \"q\" \\ back\\\\slash {X} [X] ; -- # /* no */ ¬', 'ñandú 漢字 テスト', "
                     "NULL, '2017-09-29', 1.7976931348623157e308, 3.40282e38, 18446744073709551615, b'1', "
                     "'2030-01-01 00:00:00.123')"),
      QStringLiteral("INSERT INTO muestra (id) VALUES (2)"),
      QStringLiteral("INSERT INTO muestra VALUES (3, NULL, NULL, NULL, NULL, NULL, 'x', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
      QStringLiteral("INSERT INTO muestra VALUES (4, 0.0001, '2026-12-14 10:30:45.000001', '-00:00:00.500000', X'', '', "
                     "' ', ' ', '1000-01-01', 0.1, 0.1, 9223372036854775808, NULL, NULL)"),
  };
}

// The base tables of a database.
inline QStringList TablasBase(TestConnection& sql, const QString& base) {
  return sql.rows(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1' "
                                 "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME").arg(base));
}

}  // namespace zbt::test
