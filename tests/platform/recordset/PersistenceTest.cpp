// Saving and opening recordsets: our own format round trip, and the ADO
// XML persistence that older files use.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "RecordsetFixtures.h"
#include "platform/recordset/Persistence.h"

using namespace zbt::recordset;
using namespace zbt::recordset::test;

namespace {

// One field of every family, a row of values at their awkward ends, a row
// of Nulls and a row of zeros and empties.
RecordsetPtr todosLosTipos(const QString& texto = QString::fromUtf8("Año ñandú")) {
  auto rs = Recordset::create();
  const struct { const char* name; int type; qint64 size; } fields[] = {
      {"Entero", adInteger, 4},     {"Grande", adBigInt, 8},      {"Real", adDouble, 8},
      {"Decimal", adNumeric, 18},   {"Logico", adBoolean, 2},     {"Fecha", adDBDate, 0},
      {"Hora", adDBTime, 0},        {"Sello", adDBTimeStamp, 0},  {"Texto", adVarChar, 80},
      {"Memo", adLongVarWChar, 0},  {"Foto", adLongVarBinary, 0},
  };
  for (const auto& f : fields) rs->appendField(QString::fromLatin1(f.name), f.type, f.size);
  rs->open();
  const QByteArray blob("\x00\x01\xFFPNG\r\n\x1a", 8);
  const QList<QVariantList> rows = {
      {7, qlonglong(1) << 40, 0.1, 12.5, true, QDate(2025, 2, 28), QTime(23, 59, 58), at(2025, 12, 31, 8, 30),
       texto, QString::fromUtf8("línea 1\r\nlínea 2 — 中文 ελληνικά"), blob},
      {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
       QVariant(), QVariant()},
      {-1, -5, -0.0, 0, false, QDate(1899, 12, 30), QTime(0, 0), at(1, 1, 1), QString(""), QString(" "), QByteArray()},
  };
  {
    RowAppender a(*rs);
    for (const auto& r : rows) a.addRow(r);
  }
  rs->setSource(QStringLiteral("SELECT * FROM t"));
  return rs;
}

void mismasFilas(Recordset& back, Recordset& rs) {
  ASSERT_EQ(back.fieldCount(), rs.fieldCount());
  ASSERT_EQ(back.recordCount(), 3);
  for (int i = 0; i < rs.fieldCount(); ++i) {
    EXPECT_EQ(back.fields()[i].name, rs.fields()[i].name);
    EXPECT_EQ(back.fields()[i].type, rs.fields()[i].type);
    EXPECT_EQ(back.fields()[i].definedSize, rs.fields()[i].definedSize);
    for (qint64 r = 0; r < 3; ++r)
      EXPECT_EQ(back.valueAt(r, i), rs.valueAt(r, i)) << rs.fields()[i].name.toStdString() << " row " << r;
  }
  EXPECT_FALSE(back.valueAt(2, 8).isNull() || !back.valueAt(2, 8).isValid()) << "an empty text is not Null";
}

}  // namespace

TEST(RecordsetPersistence, RoundTripKeepsTypesNullsBinaryAndText) {
  auto rs = todosLosTipos();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("tabla.DAT"));
  saveRecordset(*rs, path);
  auto back = openRecordset(path);
  EXPECT_EQ(back->source(), rs->source());
  mismasFilas(*back, *rs);
}

// The XML form ADO writes is ASCII with CR LF line ends; it carries the same
// fields, types and values, markup characters and line breaks inside values
// included, and a field name XML cannot take as an attribute.
TEST(RecordsetPersistence, AdoXmlRoundTripKeepsTypesNullsBinaryAndText) {
  auto rs = todosLosTipos(QStringLiteral("O'Neil <b> & \"x\" -- ; {X} [X]\tñ"));
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  saveAdoXml(*rs, buffer);
  const QByteArray xml = buffer.data();
  for (char c : xml) ASSERT_TRUE(uchar(c) < 0x80) << "not ASCII";
  EXPECT_EQ(xml.count("\n"), xml.count("\r\n"));
  EXPECT_TRUE(xml.startsWith("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'"));
  buffer.seek(0);
  auto back = openRecordset(buffer);
  mismasFilas(*back, *rs);

  auto raro = Recordset::create();
  raro->appendField(QStringLiteral("Precio Venta"), adVarWChar, 10);
  raro->open();
  {
    RowAppender a(*raro);
    a.addRow({QStringLiteral("1")});
  }
  QBuffer b2;
  b2.open(QIODevice::ReadWrite);
  saveAdoXml(*raro, b2);
  auto leido = readAdoXml(b2.data());
  EXPECT_EQ(leido->fields()[0].name, QStringLiteral("Precio Venta"));
  EXPECT_EQ(leido->valueAt(0, 0), QVariant(QStringLiteral("1")));
}

TEST(RecordsetPersistence, SavesTheVisibleRowsInTheirOrder) {
  auto rs = products({{"A", "x", 1, QVariant(), true}, {"B", "y", 2, QVariant(), false}, {"C", "z", 3, QVariant(), true}});
  rs->setFilter(QStringLiteral("Activo = -1"));
  rs->setSort(QStringLiteral("Codigo DESC"));
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  saveRecordset(*rs, buffer);
  buffer.seek(0);
  auto back = openRecordset(buffer);
  EXPECT_EQ(column(*back, "Codigo"), (QStringList{"C", "A"}));
}

TEST(RecordsetPersistence, DamagedOrForeignFilesAreRefused) {
  const QByteArray samples[] = {QByteArray("ZBTRS\x01\x00\x00", 8), QByteArray("plain text"),
                                QByteArray("<xml xmlns:rs='urn:schemas-microsoft-com:rowset'><rs:data>")};
  for (const QByteArray& s : samples) {
    QBuffer b;
    b.setData(s);
    b.open(QIODevice::ReadOnly);
    EXPECT_THROW(openRecordset(b), RecordsetError) << s.constData();
  }
}

TEST(RecordsetAdoXml, ReadsAHandWrittenRowset) {
  const QByteArray xml =
      "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\r\n"
      "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\r\n"
      "\txmlns:rs='urn:schemas-microsoft-com:rowset'\r\n"
      "\txmlns:z='#RowsetSchema'>\r\n"
      "<s:Schema id='RowsetSchema'>\r\n"
      "\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\r\n"
      "\t\t<s:AttributeType name='Orden' rs:number='1' rs:writeunknown='true'>\r\n"
      "\t\t\t<s:datatype dt:type='int' dt:maxLength='4' rs:precision='10' rs:fixedlength='true' rs:maybenull='false'/>\r\n"
      "\t\t</s:AttributeType>\r\n"
      "\t\t<s:AttributeType name='NombreObj' rs:number='2' rs:writeunknown='true'>\r\n"
      "\t\t\t<s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='120' rs:maybenull='false'/>\r\n"
      "\t\t</s:AttributeType>\r\n"
      "\t\t<s:AttributeType name='SQL' rs:number='3' rs:nullable='true' rs:writeunknown='true'>\r\n"
      "\t\t\t<s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='2147483647' rs:long='true'/>\r\n"
      "\t\t</s:AttributeType>\r\n"
      "\t\t<s:AttributeType name='Incluir' rs:number='4' rs:writeunknown='true'>\r\n"
      "\t\t\t<s:datatype dt:type='i1' dt:maxLength='1' rs:precision='3' rs:fixedlength='true' rs:maybenull='false'/>\r\n"
      "\t\t</s:AttributeType>\r\n"
      "\t\t<s:AttributeType name='c4' rs:name='Fecha Alta' rs:number='5' rs:nullable='true'>\r\n"
      "\t\t\t<s:datatype dt:type='dateTime' rs:dbtype='timestamp' dt:maxLength='16' rs:scale='0' rs:precision='19'/>\r\n"
      "\t\t</s:AttributeType>\r\n"
      "\t\t<s:AttributeType name='Precio' rs:number='6' rs:nullable='true'>\r\n"
      "\t\t\t<s:datatype dt:type='number' rs:dbtype='numeric' dt:maxLength='19' rs:scale='2' rs:precision='18'/>\r\n"
      "\t\t</s:AttributeType>\r\n"
      "\t\t<s:AttributeType name='Foto' rs:number='7' rs:nullable='true'>\r\n"
      "\t\t\t<s:datatype dt:type='bin.hex' dt:maxLength='65535' rs:long='true'/>\r\n"
      "\t\t</s:AttributeType>\r\n"
      "\t\t<s:extends type='rs:rowbase'/>\r\n"
      "\t</s:ElementType>\r\n"
      "</s:Schema>\r\n"
      "<rs:data>\r\n"
      "\t<z:row Orden='0' NombreObj='empresas' SQL='' Incluir='-1' c4='2009-01-31T14:05:09' Precio='1234.5' Foto='00FF41'/>\r\n"
      "\t<z:row Orden='1' NombreObj='Pe&#xf1;a &amp; &apos;hijos&apos;' Incluir='0'/>\r\n"
      "\t<rs:insert>\r\n"
      "\t\t<z:row Orden='2' NombreObj='nuevo' Incluir='0'/>\r\n"
      "\t</rs:insert>\r\n"
      "\t<rs:update>\r\n"
      "\t\t<rs:original><z:row Orden='3' NombreObj='antes' Incluir='0'/></rs:original>\r\n"
      "\t\t<z:row Orden='3' NombreObj='despues' Incluir='0'/>\r\n"
      "\t</rs:update>\r\n"
      "\t<rs:delete><z:row Orden='4' NombreObj='borrado' Incluir='0'/></rs:delete>\r\n"
      "</rs:data>\r\n"
      "</xml>\r\n";
  auto rs = readAdoXml(xml);
  const struct { const char* name; int type; qint64 size; } expected[] = {
      {"Orden", adInteger, 4},         {"NombreObj", adVarChar, 120},       {"SQL", adLongVarChar, 2147483647},
      {"Incluir", adTinyInt, 1},       {"Fecha Alta", adDBTimeStamp, 16},   {"Precio", adNumeric, 19},
      {"Foto", adLongVarBinary, 65535},
  };
  ASSERT_EQ(rs->fieldCount(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(rs->fields()[i].name, QString::fromLatin1(expected[i].name));
    EXPECT_EQ(rs->fields()[i].type, expected[i].type) << expected[i].name;
    EXPECT_EQ(rs->fields()[i].definedSize, expected[i].size) << expected[i].name;
  }
  EXPECT_EQ(rs->fields()[5].numericScale, 2);
  EXPECT_EQ(column(*rs, "NombreObj"), (QStringList{"empresas", QString::fromUtf8("Peña & 'hijos'"), "nuevo", "despues"}));
  EXPECT_EQ(column(*rs, "SQL"), (QStringList{"", "NULL", "NULL", "NULL"}));
  EXPECT_EQ(column(*rs, "Incluir"), (QStringList{"-1", "0", "0", "0"}));
  EXPECT_EQ(rs->valueAt(0, 4), QVariant(at(2009, 1, 31, 14, 5).addSecs(9)));
  EXPECT_DOUBLE_EQ(rs->valueAt(0, 5).toDouble(), 1234.5);
  EXPECT_EQ(rs->valueAt(0, 6).toByteArray(), QByteArray("\x00\xFF\x41", 3));
  rs->setSort(QStringLiteral("Orden DESC"));
  EXPECT_EQ(rs->value(QStringLiteral("Orden")).toInt(), 3);
}
