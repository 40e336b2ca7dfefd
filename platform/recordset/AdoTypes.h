#pragma once
// The ADO vocabulary the program was written against: field type codes,
// field attributes, lock and cursor types, positions, record states and the
// other enumerations callers compare with plain numbers (131, 3, -3 ...).
//
// Which type code a MariaDB column reports (the data environment asks
// adoTypeForMariaDbColumn() in MariaDbTypes.h):
//
// | MariaDB column                          | code | name               |
// |-----------------------------------------|------|--------------------|
// | TINYINT                                 |   16 | adTinyInt          |
// | TINYINT UNSIGNED                        |   17 | adUnsignedTinyInt  |
// | SMALLINT, YEAR                          |    2 | adSmallInt         |
// | SMALLINT UNSIGNED                       |   18 | adUnsignedSmallInt |
// | MEDIUMINT (either sign), INT            |    3 | adInteger          |
// | INT UNSIGNED                            |   19 | adUnsignedInt      |
// | BIGINT                                  |   20 | adBigInt           |
// | BIGINT UNSIGNED                         |   21 | adUnsignedBigInt   |
// | FLOAT                                   |    4 | adSingle           |
// | DOUBLE                                  |    5 | adDouble           |
// | DECIMAL, NUMERIC                        |  131 | adNumeric          |
// | BIT(1)                                  |   11 | adBoolean          |
// | BIT(n>1)                                |  128 | adBinary           |
// | DATE                                    |  133 | adDBDate           |
// | TIME                                    |  134 | adDBTime           |
// | DATETIME, TIMESTAMP                     |  135 | adDBTimeStamp      |
// | CHAR, ENUM, SET                         |  129 | adChar             |
// | VARCHAR                                 |  200 | adVarChar          |
// | TINYTEXT, TEXT, MEDIUMTEXT, LONGTEXT    |  201 | adLongVarChar      |
// | BINARY                                  |  128 | adBinary           |
// | VARBINARY                               |  204 | adVarBinary        |
// | BLOB family                             |  205 | adLongVarBinary    |
// | anything else (GEOMETRY, JSON as text)  |  201 | adLongVarChar      |
//
// Text columns report the narrow codes whatever their character set, as
// the program's callers quote a value when the type is 200 (and only
// then). The wide codes 130, 202 and 203, and 6 currency, 7 date (date and
// time), 14 decimal, 12 variant and 72 GUID come only from fabricated
// recordsets and persisted files. Every code of one family behaves alike
// here (200 and 202 are both text for Filter, Find and Sort).
#include <QString>

namespace zbt::recordset {

enum DataTypeEnum : int {
  adEmpty = 0,
  adSmallInt = 2,
  adInteger = 3,
  adSingle = 4,
  adDouble = 5,
  adCurrency = 6,
  adDate = 7,
  adBSTR = 8,
  adError = 10,
  adBoolean = 11,
  adVariant = 12,
  adDecimal = 14,
  adTinyInt = 16,
  adUnsignedTinyInt = 17,
  adUnsignedSmallInt = 18,
  adUnsignedInt = 19,
  adBigInt = 20,
  adUnsignedBigInt = 21,
  adFileTime = 64,
  adGUID = 72,
  adBinary = 128,
  adChar = 129,
  adWChar = 130,
  adNumeric = 131,
  adDBDate = 133,
  adDBTime = 134,
  adDBTimeStamp = 135,
  adVarNumeric = 139,
  adVarChar = 200,
  adLongVarChar = 201,
  adVarWChar = 202,
  adLongVarWChar = 203,
  adVarBinary = 204,
  adLongVarBinary = 205,
};

enum FieldAttributeEnum : int {
  adFldUnspecified = -1,
  adFldMayDefer = 0x2,
  adFldUpdatable = 0x4,
  adFldUnknownUpdatable = 0x8,
  adFldFixed = 0x10,
  adFldIsNullable = 0x20,
  adFldMayBeNull = 0x40,
  adFldLong = 0x80,
  adFldRowID = 0x100,
  adFldRowVersion = 0x200,
  adFldKeyColumn = 0x8000,
};

enum LockTypeEnum : int {
  adLockUnspecified = -1,
  adLockReadOnly = 1,
  adLockPessimistic = 2,
  adLockOptimistic = 3,
  adLockBatchOptimistic = 4,
};

enum CursorTypeEnum : int {
  adOpenUnspecified = -1,
  adOpenForwardOnly = 0,
  adOpenKeyset = 1,
  adOpenDynamic = 2,
  adOpenStatic = 3,
};

enum PositionEnum : int { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };

enum ObjectStateEnum : int { adStateClosed = 0, adStateOpen = 1 };

enum EditModeEnum : int { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2, adEditDelete = 4 };

enum RecordStatusEnum : int {
  adRecOK = 0,
  adRecNew = 1,
  adRecModified = 2,
  adRecDeleted = 4,
  adRecUnmodified = 8,
};

enum AffectEnum : int { adAffectCurrent = 1, adAffectGroup = 2, adAffectAll = 3 };

enum SearchDirectionEnum : int { adSearchBackward = -1, adSearchForward = 1 };

enum BookmarkEnum : int { adBookmarkCurrent = 0, adBookmarkFirst = 1, adBookmarkLast = 2 };

enum FilterGroupEnum : int { adFilterNone = 0, adFilterPendingRecords = 1 };

// How a family of type codes is held and compared.
enum class TypeFamily { Integer, Real, Boolean, DateTime, Date, Time, Text, Binary, Variant };

TypeFamily typeFamily(int adoType);
bool isTextType(int adoType);
bool isNumericType(int adoType);  // integers, reals and boolean
bool isBinaryType(int adoType);
bool isLongType(int adoType);     // 201, 203, 205: read in chunks
// The ADO name of a code ("adVarChar"), or the number as text.
QString typeName(int adoType);

}  // namespace zbt::recordset
