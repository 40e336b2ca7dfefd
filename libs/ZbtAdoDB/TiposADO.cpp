/*
 * Hands the client library's column description and cell text to the recordset conversions, which
 * decide the ADO type and build the typed value.
 */
#include "libs/ZbtAdoDB/TiposADO.h"

#include <mysql.h>

#include "platform/recordset/Column.h"
#include "platform/recordset/MariaDbTypes.h"

namespace zbt::ado {

int TipoADO(const MYSQL_FIELD& c) {
  return recordset::adoTypeForMariaDbColumn({int(c.type), c.flags, c.charsetnr, qint64(c.length)});
}

QVariant ValorDeCelda(const MYSQL_FIELD& c, const char* datos, unsigned long largo) {
  return recordset::valueFromServerText(recordset::fieldInfoFromMariaDb(c), datos, qsizetype(largo));
}

}  // namespace zbt::ado
