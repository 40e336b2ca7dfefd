#pragma once
// The field description of a MariaDB result column, with the ADO type code
// of the table in AdoTypes.h. The data environment calls it once per
// column of every result it turns into a recordset.
#include "platform/recordset/FieldInfo.h"
#include "platform/recordset/Recordset.h"

struct st_mysql_field;
struct st_mysql_res;

namespace zbt::recordset {

struct MariaDbColumn {
  int fieldType = 0;       // enum_field_types (MYSQL_TYPE_...)
  unsigned flags = 0;      // UNSIGNED_FLAG, ENUM_FLAG, ...
  unsigned charsetNr = 0;  // 63: binary
  qint64 length = 0;       // the column's length as the server reports it
};

int adoTypeForMariaDbColumn(const MariaDbColumn& column);

// Name, type, defined size (characters for text), precision, scale,
// attributes (nullable, key, updatable, auto-increment as row id) and base
// table and column of a result column.
FieldInfo fieldInfoFromMariaDb(const st_mysql_field& field);

// A whole result (mysql_store_result or mysql_use_result) as a recordset
// positioned on its first row, with `source` as its Source. The result is
// read to its end and left to the caller to free.
RecordsetPtr recordsetFromMariaDbResult(st_mysql_res* result, const QString& source = {});

}  // namespace zbt::recordset
