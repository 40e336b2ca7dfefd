#pragma once
// Typed values of a result read as text from the server. The ADO type of a
// column is the recordsets' one mapping (platform/recordset/AdoTypes.h).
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
