#pragma once
// How MariaDB's column types are reported as ADO type codes, and how a value
// read as text from the server becomes a typed value.
//
//   BIT(1)                      11  adBoolean
//   TINYINT                     16  adTinyInt (17 unsigned)
//   SMALLINT, YEAR               2  adSmallInt (18 unsigned)
//   MEDIUMINT, INT               3  adInteger (19 unsigned)
//   BIGINT                      20  adBigInt (21 unsigned)
//   FLOAT                        4  adSingle
//   DOUBLE                       5  adDouble
//   DECIMAL                    131  adNumeric
//   DATE                       133  adDBDate
//   TIME                       134  adDBTime
//   DATETIME, TIMESTAMP        135  adDBTimeStamp
//   CHAR, ENUM, SET            129  adChar
//   VARCHAR                    200  adVarChar
//   TEXT, JSON                 201  adLongVarChar
//   BINARY, VARBINARY          204  adVarBinary (128 for BINARY)
//   BLOB                       205  adLongVarBinary
//   BIT(n>1)                   128  adBinary
//   NULL                         0  adEmpty
#include <QVariant>

struct st_mysql_field;

namespace zbt::ado {

int TipoADO(const st_mysql_field& campo);

// The value of one cell as the server sent it (text protocol); nullptr is
// NULL. Integers become qlonglong, floating values double, decimals keep
// their exact text (QString), dates QDate, times QTime, date-times
// QDateTime, BIT(1) bool, binaries QByteArray, texts QString.
QVariant ValorDeCelda(const st_mysql_field& campo, const char* datos, unsigned long largo);

}  // namespace zbt::ado
