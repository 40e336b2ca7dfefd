// ADO's XML persistence form, written: the schema declares each field with
// the data type ADO gives it (dt:type, and rs:dbtype where one XML type
// serves several ADO types), and each row is a z:row whose attributes are its
// non-null fields. The types chosen here are the ones AdoXml.cpp maps back.
#include <QDate>
#include <QDateTime>
#include <QSaveFile>
#include <QTime>

#include "platform/recordset/Persistence.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/vb/Strings.h"

namespace zbt::recordset {

namespace {

const QByteArray kCrLfBytes = zbt::vb::kCrLf.toLatin1();

// Text as ASCII XML attribute content: markup characters and line breaks as
// entities, everything outside ASCII as a character reference. Control
// characters XML cannot carry are left out.
QByteArray textoXml(const QString& texto) {
  QByteArray out;
  out.reserve(texto.size());
  // UCS-4 joins surrogate pairs, so a character such as U+1F600 is written as the single reference
  // &#128512;. References to the two halves would not be valid XML.
  const QList<uint> codigos = texto.toUcs4();
  for (uint c : codigos) {
    // Each continue goes on to the next character of the for loop; only the default case leaves
    // the switch and reaches the range tests below.
    switch (c) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '\'': out += "&apos;"; continue;
      case '"': out += "&quot;"; continue;
      // An XML parser turns literal tabs and line breaks inside an attribute into spaces, so they
      // survive a round trip only as references.
      case '\t': out += "&#x9;"; continue;
      case '\n': out += "&#xA;"; continue;
      case '\r': out += "&#xD;"; continue;
      default: break;
    }
    if (c < 0x20) continue;
    if (c < 0x7F) out += char(c);
    else out += "&#" + QByteArray::number(c) + ';';
  }
  return out;
}

// The XML spelling of a type. The flag fijo makes the schema say rs:fixedlength, which the reader
// needs to tell adBinary from adVarBinary and adChar from adVarChar.
struct TipoXml {
  const char* dt;
  const char* dbtype;  // "" when dt says it all
  bool fijo;
};

// Some codes share an entry and are told apart elsewhere: 200 and 201 are both string/str, and
// rs:long in the schema separates them. adVarNumeric is written like adNumeric and reads back as
// 131, and codes that reach the default come back as wide text.
TipoXml tipoXml(int tipo) {
  switch (tipo) {
    case adTinyInt: return {"i1", "", true};
    case adSmallInt: return {"i2", "", true};
    case adInteger: return {"int", "", true};
    case adBigInt: return {"i8", "", true};
    case adUnsignedTinyInt: return {"ui1", "", true};
    case adUnsignedSmallInt: return {"ui2", "", true};
    case adUnsignedInt: return {"ui4", "", true};
    case adUnsignedBigInt: return {"ui8", "", true};
    case adSingle: return {"r4", "", true};
    case adDouble: return {"float", "", true};
    case adCurrency: return {"number", "currency", true};
    case adDecimal: return {"number", "decimal", true};
    case adNumeric:
    case adVarNumeric: return {"number", "numeric", true};
    case adBoolean: return {"boolean", "", true};
    case adDBDate: return {"date", "", true};
    case adDBTime: return {"time", "", true};
    case adDate: return {"dateTime", "variantdate", true};
    case adDBTimeStamp: return {"dateTime", "timestamp", true};
    case adGUID: return {"uuid", "", true};
    case adBinary: return {"bin.hex", "", true};
    case adVarBinary:
    case adLongVarBinary: return {"bin.hex", "", false};
    case adChar: return {"string", "str", true};
    case adVarChar:
    case adLongVarChar: return {"string", "str", false};
    case adWChar: return {"string", "", true};
    default: return {"string", "", false};
  }
}

// An attribute name XML accepts as written; other field names are written as
// c0, c1... with the real name in rs:name, as ADO does.
bool nombreValido(const QString& n) {
  if (n.isEmpty() || n.at(0).isDigit() || n.startsWith(u"xml", Qt::CaseInsensitive)) return false;
  for (QChar c : n)
    if (!(c.unicode() < 0x7F && (c.isLetterOrNumber() || c == u'_'))) return false;
  return true;
}

// The date cases check what the variant really holds and break when it is something else. Such a
// value is then written as escaped text and is not lost as an empty date.
QByteArray valorXml(const QVariant& v, int tipo) {
  switch (tipo) {
    case adBoolean: return v.toBool() ? "True" : "False";
    // Nine significant digits are enough to restore a float exactly, and seventeen a double. A
    // double 0.1 is therefore written as 0.10000000000000001.
    case adSingle: return QByteArray::number(v.toDouble(), 'g', 9);
    case adDouble: return QByteArray::number(v.toDouble(), 'g', 17);
    case adDBDate:
      if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate).toLatin1();
      break;
    case adDBTime:
      if (v.typeId() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss")).toLatin1();
      break;
    case adDate:
    case adDBTimeStamp:
      if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime()
            .toString(v.toDateTime().time().msec() ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                                                   : QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
            .toLatin1();
      break;
    default:
      if (isBinaryType(tipo)) return v.toByteArray().toHex();
  }
  return textoXml(v.toString());
}

// nombres runs parallel to campos and must be the same list the rows are written with, since the
// reader finds a value by the attribute name declared here.
void escribirEsquema(QIODevice& d, const FieldList& campos, const QList<QByteArray>& nombres) {
  auto linea = [&d](const QByteArray& t) { d.write(t + kCrLfBytes); };
  linea("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'");
  linea("\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'");
  linea("\txmlns:rs='urn:schemas-microsoft-com:rowset'");
  linea("\txmlns:z='#RowsetSchema'>");
  linea("<s:Schema id='RowsetSchema'>");
  linea("\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>");
  for (int i = 0; i < campos.size(); ++i) {
    const FieldInfo& f = campos[i];
    QByteArray cabeza = "\t\t<s:AttributeType name='" + nombres[i] + "'";
    // A field "Año" in third place is declared as name='c2' rs:name='A&#241;o' rs:number='3'. The
    // reader shows rs:name and falls back to the attribute name when it is absent.
    if (nombres[i] != f.name.toLatin1() || !nombreValido(f.name)) cabeza += " rs:name='" + textoXml(f.name) + "'";
    // Numbering starts at 1 because the reader treats 0 as no number and sorts such fields last.
    cabeza += " rs:number='" + QByteArray::number(i + 1) + "'";
    if (f.attributes & adFldIsNullable) cabeza += " rs:nullable='true'";
    if (f.attributes & adFldKeyColumn) cabeza += " rs:keycolumn='true'";
    if (f.attributes & adFldRowID) cabeza += " rs:autoincrement='true'";
    cabeza += " rs:writeunknown='true'";
    if (!f.baseTable.isEmpty()) cabeza += " rs:basetable='" + textoXml(f.baseTable) + "'";
    if (!f.baseColumn.isEmpty()) cabeza += " rs:basecolumn='" + textoXml(f.baseColumn) + "'";
    linea(cabeza + ">");
    const TipoXml t = tipoXml(f.type);
    QByteArray tipo = "\t\t\t<s:datatype dt:type='" + QByteArray(t.dt) + "'";
    if (*t.dbtype) tipo += " rs:dbtype='" + QByteArray(t.dbtype) + "'";
    tipo += " dt:maxLength='" + QByteArray::number(f.definedSize) + "'";
    if (f.precision > 0) tipo += " rs:precision='" + QByteArray::number(f.precision) + "'";
    if (f.numericScale > 0) tipo += " rs:scale='" + QByteArray::number(f.numericScale) + "'";
    // Either the type or the field's own attribute makes it fixed, so a text column marked
    // adFldFixed reads back with a fixed-length code.
    if (t.fijo || (f.attributes & adFldFixed)) tipo += " rs:fixedlength='true'";
    if (isLongType(f.type) || (f.attributes & adFldLong)) tipo += " rs:long='true'";
    tipo += (f.attributes & adFldMayBeNull) ? " rs:maybenull='true'" : " rs:maybenull='false'";
    linea(tipo + "/>");
    linea("\t\t</s:AttributeType>");
  }
  linea("\t\t<s:extends type='rs:rowbase'/>");
  linea("\t</s:ElementType>");
  linea("</s:Schema>");
}

}  // namespace

// The device must already be open for writing and is left open. A recordset without rows still
// gets its schema and an empty rs:data, which readAdoXml() opens as a recordset with fields and no
// rows.
void saveAdoXml(const Recordset& rs, QIODevice& device) {
  if (!rs.isOpen()) raiseClosed();
  const FieldList& campos = rs.fields();
  QList<QByteArray> nombres;
  // The replacement name uses the position counted from 0, so it stays the same for the schema and
  // for each row of this save.
  for (int i = 0; i < campos.size(); ++i)
    nombres << (nombreValido(campos[i].name) ? campos[i].name.toLatin1() : "c" + QByteArray::number(i));
  escribirEsquema(device, campos, nombres);
  device.write(QByteArray("<rs:data>") + kCrLfBytes);
  const qint64 filas = rs.recordCount();
  for (qint64 r = 0; r < filas; ++r) {
    QByteArray fila = "\t<z:row";
    for (int i = 0; i < campos.size(); ++i) {
      const QVariant v = rs.valueAt(r, i);
      // Nulls are left out, and the reader takes the missing attribute as Null. An empty text is
      // written as an attribute with nothing between the quotes, which keeps the two apart.
      if (!v.isValid() || v.isNull()) continue;
      fila += ' ' + nombres[i] + "='" + valorXml(v, campos[i].type) + '\'';
    }
    device.write(fila + "/>" + kCrLfBytes);
  }
  device.write(QByteArray("</rs:data>") + kCrLfBytes);
  if (device.write(QByteArray("</xml>") + kCrLfBytes) < 0)
    raise(errFile, QStringLiteral("No se pudo escribir el recordset: %1").arg(device.errorString()));
}

void saveAdoXml(const Recordset& rs, const QString& path) {
  // QSaveFile writes to a temporary file and replaces the target in commit(). If the save raises
  // before that, the file that was there stays as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    raise(errFile, QStringLiteral("No se pudo crear el archivo %1: %2").arg(path, file.errorString()));
  saveAdoXml(rs, file);
  if (!file.commit()) raise(errFile, QStringLiteral("No se pudo escribir el archivo %1: %2").arg(path, file.errorString()));
}

}  // namespace zbt::recordset
