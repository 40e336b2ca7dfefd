/*
 * Turns the column descriptions and rows of a MariaDB result into an ADO-style recordset.
 * recordsetFromMariaDbResult() first describes the columns through fieldInfoFromMariaDb(), which
 * takes its type code from adoTypeForMariaDbColumn(), then opens the recordset with those fields
 * and feeds the rows into it. The type is settled before the rest of a field because size,
 * precision and attributes partly depend on it.
 */
#include "platform/recordset/MariaDbTypes.h"

#include <mysql.h>

#include "platform/recordset/AdoTypes.h"

namespace zbt::recordset {

namespace {

constexpr unsigned kBinaryCharset = 63;

// Returns -1 for a type that is not an integer, and the caller then looks further. INT24 ignores
// the sign because even an unsigned 24-bit value fits adInteger.
int integerType(int fieldType, bool isUnsigned) {
  switch (fieldType) {
    case MYSQL_TYPE_TINY: return isUnsigned ? adUnsignedTinyInt : adTinyInt;
    case MYSQL_TYPE_SHORT: return isUnsigned ? adUnsignedSmallInt : adSmallInt;
    case MYSQL_TYPE_INT24: return adInteger;
    case MYSQL_TYPE_LONG: return isUnsigned ? adUnsignedInt : adInteger;
    case MYSQL_TYPE_LONGLONG: return isUnsigned ? adUnsignedBigInt : adBigInt;
    case MYSQL_TYPE_YEAR: return adSmallInt;
    default: return -1;
  }
}

}  // namespace

int adoTypeForMariaDbColumn(const MariaDbColumn& c) {
  const bool binary = c.charsetNr == kBinaryCharset;
  if (int t = integerType(c.fieldType, c.flags & UNSIGNED_FLAG); t >= 0) return t;
  switch (c.fieldType) {
    case MYSQL_TYPE_FLOAT: return adSingle;
    case MYSQL_TYPE_DOUBLE: return adDouble;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return adNumeric;
    case MYSQL_TYPE_BIT: return c.length == 1 ? adBoolean : adBinary;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return adDBDate;
    case MYSQL_TYPE_TIME: return adDBTime;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return adDBTimeStamp;
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET: return adChar;
    case MYSQL_TYPE_STRING:
      // ENUM and SET columns arrive as strings with a flag, so the flags are tested before the
      // charset: such a column stays text even under the binary charset.
      if (c.flags & (ENUM_FLAG | SET_FLAG)) return adChar;
      return binary ? adBinary : adChar;
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR: return binary ? adVarBinary : adVarChar;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB: return binary ? adLongVarBinary : adLongVarChar;
    default: return adLongVarChar;
  }
}

FieldInfo fieldInfoFromMariaDb(const MYSQL_FIELD& f) {
  FieldInfo info;
  info.name = QString::fromUtf8(f.name, f.name_length);
  const MariaDbColumn c{int(f.type), f.flags, f.charsetnr, qint64(f.length)};
  info.type = adoTypeForMariaDbColumn(c);
  qint64 size = qint64(f.length);
  if (isTextType(info.type) && f.charsetnr != kBinaryCharset) {
    const MARIADB_CHARSET_INFO* cs = mariadb_get_charset_by_nr(f.charsetnr);
    // The server gives the length in bytes: VARCHAR(50) in a charset of up to 4 bytes per
    // character arrives as 200 and becomes 50.
    if (cs && cs->char_maxlen > 1) size /= cs->char_maxlen;
  }
  info.definedSize = size;
  if (info.type == adNumeric) {
    // The length counts the decimal point and the sign: a signed DECIMAL(10,2) reports 12, and 12
    // - 1 - 1 gives 10.
    info.precision = int(f.length) - (f.decimals > 0 ? 1 : 0) - ((f.flags & UNSIGNED_FLAG) ? 0 : 1);
    info.numericScale = int(f.decimals);
  } else if (isNumericType(info.type)) {
    info.precision = int(f.length);
  }
  int attrs = 0;
  if (!(f.flags & NOT_NULL_FLAG)) attrs |= adFldIsNullable | adFldMayBeNull;
  if (f.flags & PRI_KEY_FLAG) attrs |= adFldKeyColumn;
  if (f.flags & AUTO_INCREMENT_FLAG) attrs |= adFldRowID;
  if (f.org_table_length > 0) attrs |= adFldUpdatable | adFldUnknownUpdatable;
  if (isLongType(info.type)) attrs |= adFldLong;
  if (info.type == adChar || info.type == adBinary || isNumericType(info.type)) attrs |= adFldFixed;
  info.attributes = attrs;
  info.baseTable = QString::fromUtf8(f.org_table, f.org_table_length);
  info.baseColumn = QString::fromUtf8(f.org_name, f.org_name_length);
  return info;
}

RecordsetPtr recordsetFromMariaDbResult(MYSQL_RES* result, const QString& source) {
  FieldList fields;
  const unsigned count = mysql_num_fields(result);
  const MYSQL_FIELD* columns = mysql_fetch_fields(result);
  for (unsigned i = 0; i < count; ++i) fields.append(fieldInfoFromMariaDb(columns[i]));
  auto rs = Recordset::create();
  rs->open(fields, source);
  RowAppender appender(*rs);
  const my_ulonglong rows = mysql_num_rows(result);
  // Under mysql_use_result the count is still 0 here, so nothing is reserved and the columns grow
  // as rows arrive.
  if (rows > 0) appender.reserve(qsizetype(rows));
  while (MYSQL_ROW row = mysql_fetch_row(result)) appender.addRaw(row, mysql_fetch_lengths(result));
  appender.finish();
  return rs;
}

}  // namespace zbt::recordset
