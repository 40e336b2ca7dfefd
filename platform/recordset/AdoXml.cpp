// ADO's XML persistence format: an inline schema (s:Schema > s:ElementType
// name='row' > s:AttributeType per field, each with its s:datatype) and the
// rows in rs:data as z:row elements whose attributes are the non-null
// fields. Rows saved with pending changes stand inside rs:insert or
// rs:update (the new values; rs:original holds the old ones) or rs:delete
// (left out).
#include <QDateTime>
#include <QXmlStreamReader>
#include <algorithm>
#include <climits>

#include "platform/recordset/Persistence.h"

namespace zbt::recordset {

namespace {

// Elements and attributes are matched by namespace URI and not by prefix, so a file may bind other
// prefixes than s, dt and rs. saveAdoXml() declares the same three URIs, and the two must stay
// equal for a saved file to read back.
const QString kSchemaNs = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QString kTypesNs = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QString kRowsetNs = QStringLiteral("urn:schemas-microsoft-com:rowset");

// One declared field. The attribute name is the key a z:row uses and may differ from info.name, as
// with a column stored under c0; number stays 0 when the schema gives no rs:number.
struct XmlField {
  QString attribute;  // the attribute name in z:row
  int number = 0;
  FieldInfo info;
};

// An absent attribute comes back as an empty string, which toInt() and toLongLong() turn into 0.
// That is how a missing precision, scale, number or maxLength reads as 0.
QString attr(const QXmlStreamAttributes& a, const QString& ns, const char* name) {
  return a.value(ns, QLatin1String(name)).toString();
}

bool isTrue(const QString& v) { return v.compare(u"true", Qt::CaseInsensitive) == 0; }

// Both names are lowered first, so "dateTime" meets the "datetime" test below. A type that no test
// recognises ends as text: "string" with dbtype "str" gives 200, without it 202, and the long and
// fixed flags choose the other text codes.
int typeOf(const QString& dtType, const QString& dbType, bool isLong, bool fixed) {
  const QString t = dtType.toLower(), db = dbType.toLower();
  static const QHash<QString, int> simple = {
      {QStringLiteral("i1"), adTinyInt},        {QStringLiteral("i2"), adSmallInt},
      {QStringLiteral("i4"), adInteger},        {QStringLiteral("int"), adInteger},
      {QStringLiteral("i8"), adBigInt},         {QStringLiteral("ui1"), adUnsignedTinyInt},
      {QStringLiteral("ui2"), adUnsignedSmallInt}, {QStringLiteral("ui4"), adUnsignedInt},
      {QStringLiteral("ui8"), adUnsignedBigInt}, {QStringLiteral("r4"), adSingle},
      {QStringLiteral("r8"), adDouble},         {QStringLiteral("float"), adDouble},
      {QStringLiteral("boolean"), adBoolean},   {QStringLiteral("date"), adDBDate},
      {QStringLiteral("time"), adDBTime},       {QStringLiteral("uuid"), adGUID},
  };
  if (simple.contains(t)) return simple.value(t);
  if (t == u"number") {
    if (db == u"currency") return adCurrency;
    if (db == u"decimal") return adDecimal;
    return adNumeric;
  }
  if (t == u"datetime") return db == u"variantdate" ? adDate : adDBTimeStamp;
  if (t.startsWith(u"bin.")) return isLong ? adLongVarBinary : (fixed ? adBinary : adVarBinary);
  const bool narrow = db == u"str";
  if (isLong) return narrow ? adLongVarChar : adLongVarWChar;
  if (fixed) return narrow ? adChar : adWChar;
  return narrow ? adVarChar : adVarWChar;
}

// Reads the s:datatype child and replaces the type that readAttributeType() worked out from the
// parent. The long and fixed flags count when either element carries them, which is why the
// parent's are passed in.
void readDatatype(QXmlStreamReader& xml, XmlField& f, bool isLongOnType, bool fixedOnType) {
  const auto a = xml.attributes();
  const bool isLong = isLongOnType || isTrue(attr(a, kRowsetNs, "long"));
  const bool fixed = fixedOnType || isTrue(attr(a, kRowsetNs, "fixedlength"));
  f.info.type = typeOf(attr(a, kTypesNs, "type"), attr(a, kRowsetNs, "dbtype"), isLong, fixed);
  f.info.definedSize = attr(a, kTypesNs, "maxLength").toLongLong();
  f.info.precision = attr(a, kRowsetNs, "precision").toInt();
  f.info.numericScale = attr(a, kRowsetNs, "scale").toInt();
  if (isLong) f.info.attributes |= adFldLong;
  if (fixed) f.info.attributes |= adFldFixed;
  const QString maybeNull = attr(a, kRowsetNs, "maybenull");
  // A missing rs:maybenull counts as true; the flag stays off here when the attribute is present
  // with another value.
  if (maybeNull.isEmpty() || isTrue(maybeNull)) f.info.attributes |= adFldMayBeNull;
}

// Starts with the reader on the s:AttributeType start tag and leaves it on the matching end tag,
// so the loop in readAdoXml() goes on with the next sibling.
XmlField readAttributeType(QXmlStreamReader& xml) {
  const auto a = xml.attributes();
  XmlField f;
  f.attribute = a.value(QLatin1String("name")).toString();
  f.info.name = attr(a, kRowsetNs, "name");
  if (f.info.name.isEmpty()) f.info.name = f.attribute;
  f.number = attr(a, kRowsetNs, "number").toInt();
  if (isTrue(attr(a, kRowsetNs, "nullable"))) f.info.attributes |= adFldIsNullable;
  if (isTrue(attr(a, kRowsetNs, "writeunknown"))) f.info.attributes |= adFldUnknownUpdatable;
  if (isTrue(attr(a, kRowsetNs, "keycolumn"))) f.info.attributes |= adFldKeyColumn;
  if (isTrue(attr(a, kRowsetNs, "autoincrement"))) f.info.attributes |= adFldRowID;
  f.info.baseTable = attr(a, kRowsetNs, "basetable");
  f.info.baseColumn = attr(a, kRowsetNs, "basecolumn");
  const bool isLong = isTrue(attr(a, kRowsetNs, "long"));
  const bool fixed = isTrue(attr(a, kRowsetNs, "fixedlength"));
  // The type may also sit on the AttributeType itself (dt:type=...).
  f.info.type = typeOf(attr(a, kTypesNs, "type"), attr(a, kRowsetNs, "dbtype"), isLong, fixed);
  // readDatatype() looks at attributes without moving the reader, so skipCurrentElement() must
  // follow it. The skip also passes over unknown children with their contents, which would
  // otherwise be entered as if they belonged to the field.
  while (xml.readNextStartElement()) {
    if (xml.name() == u"datatype") readDatatype(xml, f, isLong, fixed);
    xml.skipCurrentElement();
  }
  return f;
}

QVariant xmlValue(const QString& text, const FieldInfo& field) {
  if (isBinaryType(field.type)) {
    const QByteArray raw = text.toLatin1();
    const QByteArray hex = QByteArray::fromHex(raw);
    // fromHex() skips characters that are not hex digits, so the length check tells whether the
    // text was all hex. "0AFF" gives 2 bytes for 4 characters and is taken as hex; "AQID" gives 1
    // byte and is read as Base64 instead.
    return hex.size() * 2 == raw.size() ? hex : QByteArray::fromBase64(raw);
  }
  // Dates are ISO 8601 in this form, over the whole range a column holds.
  if (field.type == adDBDate) {
    // Ten characters are the yyyy-MM-dd part, so "2024-05-07T00:00:00" still reads as a date.
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (d.isValid()) return d;
  } else if (field.type == adDate || field.type == adDBTimeStamp) {
    const QDateTime d = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The date and clock reading are kept as written and only labelled UTC. Converting instead
    // would shift the hour whenever the text or the machine has an offset.
    if (d.isValid()) return QDateTime(d.date(), d.time(), Qt::UTC);
  }
  return text;
}

}  // namespace

// Works in one pass, so the schema has to come before rs:data: the recordset is opened with the
// fields gathered up to that point. A row met earlier is ignored because there is no appender yet.
RecordsetPtr readAdoXml(const QByteArray& data) {
  QXmlStreamReader xml(data);
  std::vector<XmlField> fields;
  auto rs = Recordset::create();
  std::unique_ptr<RowAppender> appender;
  // These flags mark that the reader is inside rs:original or rs:delete, whose rows are skipped.
  // Rows under rs:insert or directly under rs:update need no flag and load like plain ones.
  bool inOriginal = false, inDelete = false;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::EndElement) {
      if (xml.namespaceUri() == kRowsetNs && xml.name() == u"original") inOriginal = false;
      if (xml.namespaceUri() == kRowsetNs && xml.name() == u"delete") inDelete = false;
      continue;
    }
    if (token != QXmlStreamReader::StartElement) continue;
    if (xml.namespaceUri() == kSchemaNs && xml.name() == u"AttributeType") {
      fields.push_back(readAttributeType(xml));
    } else if (xml.namespaceUri() == kRowsetNs && xml.name() == u"data") {
      const auto order = [](const XmlField& f) { return f.number > 0 ? f.number : INT_MAX; };  // unnumbered last
      // Declared numbers 3, none, 1 end up as 1, 3, none. The stable sort keeps unnumbered fields
      // in the order of the schema, and each row's values are later built from this same sorted
      // vector, so they line up with the list passed to open().
      std::stable_sort(fields.begin(), fields.end(),
                       [&](const XmlField& a, const XmlField& b) { return order(a) < order(b); });
      FieldList list;
      for (const XmlField& f : fields) list.append(f.info);
      if (list.isEmpty()) raise(errFile, QStringLiteral("El XML no declara campos del recordset."));
      rs->setLockType(adLockBatchOptimistic);
      rs->open(list);
      appender = std::make_unique<RowAppender>(*rs);
    } else if (xml.namespaceUri() == kRowsetNs && xml.name() == u"original") {
      inOriginal = true;
    } else if (xml.namespaceUri() == kRowsetNs && xml.name() == u"delete") {
      inDelete = true;
    } else if (xml.name() == u"row" && appender) {
      if (inOriginal || inDelete) continue;
      const auto a = xml.attributes();
      QVariantList values;
      for (const XmlField& f : fields) {
        // The format leaves Null fields out of the row, so a missing attribute becomes a Null and
        // still takes its place; without it the later values would move one field to the left.
        if (!a.hasAttribute(f.attribute)) {
          values.append(QVariant());
        } else {
          values.append(xmlValue(a.value(f.attribute).toString(), f.info));
        }
      }
      appender->addRow(values);
    }
  }
  // The loop also ends on a parse error, so this has to be checked before the rows are handed out.
  // A file cut off halfway raises here and does not pass as a shorter recordset.
  if (xml.hasError())
    raise(errFile, QStringLiteral("XML de recordset no válido (línea %1): %2").arg(xml.lineNumber()).arg(xml.errorString()));
  if (!appender) raise(errFile, QStringLiteral("El XML no contiene los datos de un recordset."));
  appender->finish();
  return rs;
}

}  // namespace zbt::recordset
