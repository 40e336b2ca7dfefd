#pragma once
// Typed values of a result read as text from the server. The ADO type of a
// column is the recordsets' one mapping (platform/recordset/AdoTypes.h),
// and so is the value: a single read gives what a recordset of the same
// result holds (platform/recordset/Column.h, valueFromServerText).
#include <QVariant>

struct st_mysql_field;

namespace zbt::ado {

int TipoADO(const st_mysql_field& campo);

// The value of one cell as the server sent it (text protocol); nullptr is
// NULL (an invalid QVariant). Integers as a recordset gives them, FLOAT and
// DOUBLE as double, DECIMAL exact (Currency up to four decimals, else
// Decimal), dates QDate, times QTime, date-times QDateTime without zone,
// fractions of a second kept to the millisecond, zero dates Null, BIT(1)
// bool, binaries QByteArray, texts QString.
QVariant ValorDeCelda(const st_mysql_field& campo, const char* datos, unsigned long largo);

}  // namespace zbt::ado
