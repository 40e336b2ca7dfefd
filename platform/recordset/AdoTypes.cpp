/*
 * Sorts ADO type codes into a few families so that other code can ask what kind of value a field
 * holds. The text, numeric and binary tests all rest on typeFamily(), so moving a code to another
 * family changes their answers too. Type names and field lookup are separate helpers that keep no
 * state between calls beyond a constant name table.
 */
#include "platform/recordset/AdoTypes.h"

#include <QHash>

#include "platform/recordset/FieldInfo.h"

namespace zbt::recordset {

TypeFamily typeFamily(int t) {
  switch (t) {
    case adSmallInt: case adInteger: case adTinyInt: case adUnsignedTinyInt: case adUnsignedSmallInt:
    case adUnsignedInt: case adBigInt: case adUnsignedBigInt:
      return TypeFamily::Integer;
    // Currency and the decimal types share the family of the floating-point ones, so the family
    // alone does not tell exact from approximate numbers.
    case adSingle: case adDouble: case adCurrency: case adDecimal: case adNumeric: case adVarNumeric:
      return TypeFamily::Real;
    case adBoolean: return TypeFamily::Boolean;
    case adDate: case adDBTimeStamp: case adFileTime: return TypeFamily::DateTime;
    case adDBDate: return TypeFamily::Date;
    case adDBTime: return TypeFamily::Time;
    // A GUID counts as text, so isTextType() is true for it.
    case adBSTR: case adGUID: case adChar: case adWChar: case adVarChar: case adLongVarChar: case adVarWChar:
    case adLongVarWChar:
      return TypeFamily::Text;
    case adBinary: case adVarBinary: case adLongVarBinary: return TypeFamily::Binary;
    // Codes not listed above end here, among them adEmpty, adError and adVariant; an unknown code
    // is not an error.
    default: return TypeFamily::Variant;
  }
}

bool isTextType(int t) { return typeFamily(t) == TypeFamily::Text; }

bool isNumericType(int t) {
  const TypeFamily f = typeFamily(t);
  // Boolean counts as a number here although it has its own family; dates and times do not.
  return f == TypeFamily::Integer || f == TypeFamily::Real || f == TypeFamily::Boolean;
}

bool isBinaryType(int t) { return typeFamily(t) == TypeFamily::Binary; }

// Compares the codes themselves because the family does not separate long types from short ones:
// adVarChar and adLongVarChar are both Text.
bool isLongType(int t) { return t == adLongVarChar || t == adLongVarWChar || t == adLongVarBinary; }

QString typeName(int t) {
  static const QHash<int, QString> names = {
      {adEmpty, QStringLiteral("adEmpty")}, {adSmallInt, QStringLiteral("adSmallInt")},
      {adInteger, QStringLiteral("adInteger")}, {adSingle, QStringLiteral("adSingle")},
      {adDouble, QStringLiteral("adDouble")}, {adCurrency, QStringLiteral("adCurrency")},
      {adDate, QStringLiteral("adDate")}, {adBSTR, QStringLiteral("adBSTR")}, {adError, QStringLiteral("adError")},
      {adBoolean, QStringLiteral("adBoolean")}, {adVariant, QStringLiteral("adVariant")},
      {adDecimal, QStringLiteral("adDecimal")}, {adTinyInt, QStringLiteral("adTinyInt")},
      {adUnsignedTinyInt, QStringLiteral("adUnsignedTinyInt")},
      {adUnsignedSmallInt, QStringLiteral("adUnsignedSmallInt")},
      {adUnsignedInt, QStringLiteral("adUnsignedInt")}, {adBigInt, QStringLiteral("adBigInt")},
      {adUnsignedBigInt, QStringLiteral("adUnsignedBigInt")}, {adFileTime, QStringLiteral("adFileTime")},
      {adGUID, QStringLiteral("adGUID")}, {adBinary, QStringLiteral("adBinary")}, {adChar, QStringLiteral("adChar")},
      {adWChar, QStringLiteral("adWChar")}, {adNumeric, QStringLiteral("adNumeric")},
      {adDBDate, QStringLiteral("adDBDate")}, {adDBTime, QStringLiteral("adDBTime")},
      {adDBTimeStamp, QStringLiteral("adDBTimeStamp")}, {adVarNumeric, QStringLiteral("adVarNumeric")},
      {adVarChar, QStringLiteral("adVarChar")}, {adLongVarChar, QStringLiteral("adLongVarChar")},
      {adVarWChar, QStringLiteral("adVarWChar")}, {adLongVarWChar, QStringLiteral("adLongVarWChar")},
      {adVarBinary, QStringLiteral("adVarBinary")}, {adLongVarBinary, QStringLiteral("adLongVarBinary")},
  };
  // A code without a name gives its number as text, so 9999 returns "9999" and the result is never
  // empty.
  return names.value(t, QString::number(t));
}

// Searches in order and ignores case, so with duplicate names the first field wins. Only the
// requested name is trimmed: " id " finds "ID". The result is -1 when nothing matches or the list
// is empty, so check it before using it as an index.
int indexOfField(const FieldList& fields, QStringView name) {
  const QStringView n = name.trimmed();
  for (int i = 0; i < fields.size(); ++i)
    if (QStringView(fields[i].name).compare(n, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

}  // namespace zbt::recordset
