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
  // The parameter fills Texto in the first row and nowhere else, so a caller can put its own
  // awkward characters there. The checks below go by position: Texto is field 8, and the row of
  // zeros and empties is row 2.
  auto rs = Recordset::create();
  const struct { const char* name; int type; qint64 size; } fields[] = {
      {"Entero", adInteger, 4},     {"Grande", adBigInt, 8},      {"Real", adDouble, 8},
      {"Decimal", adNumeric, 18},   {"Logico", adBoolean, 2},     {"Fecha", adDBDate, 0},
      {"Hora", adDBTime, 0},        {"Sello", adDBTimeStamp, 0},  {"Texto", adVarChar, 80},
      {"Memo", adLongVarWChar, 0},  {"Foto", adLongVarBinary, 0},
  };
  for (const auto& f : fields) rs->appendField(QString::fromLatin1(f.name), f.type, f.size);
  rs->open();
  // The length is given because the first byte is zero: taken as a C string, the literal would
  // come out empty.
  const QByteArray blob("\x00\x01\xFFPNG\r\n\x1a", 8);
  // 1 << 40 is 1099511627776, too large for 32 bits; 30 December 1899 is day zero of OLE dates,
  // and year 1 lies far before it. QVariant() stands for Null while QString("") is a text of no
  // characters, and the two must stay apart through a file.
  const QList<QVariantList> rows = {
      {7, qlonglong(1) << 40, 0.1, 12.5, true, QDate(2025, 2, 28), QTime(23, 59, 58), at(2025, 12, 31, 8, 30),
       texto, QString::fromUtf8("línea 1\r\nlínea 2 — 中文 ελληνικά"), blob},
      {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
       QVariant(), QVariant()},
      {-1, -5, -0.0, 0, false, QDate(1899, 12, 30), QTime(0, 0), at(1, 1, 1), QString(""), QString(" "), QByteArray()},
  };
  {
    // The block ends the appender's life before the recordset is used further; products() calls
    // finish() for the same step.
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
  // The loop above would also pass if both sides had turned the empty text into Null, so the value
  // read back is checked by itself.
  EXPECT_FALSE(back.valueAt(2, 8).isNull() || !back.valueAt(2, 8).isValid()) << "an empty text is not Null";
}

}  // namespace

TEST(RecordsetPersistence, RoundTripKeepsTypesNullsBinaryAndText) {
  auto rs = todosLosTipos();
  // The file lives in a directory that is removed with this object, so reading back has to finish
  // inside the test.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("tabla.DAT"));
  saveRecordset(*rs, path);
  auto back = openRecordset(path);
  // The source text is compared in this round trip and not in the XML one.
  EXPECT_EQ(back->source(), rs->source());
  mismasFilas(*back, *rs);
}

// The XML form ADO writes is ASCII with CR LF line ends; it carries the same
// fields, types and values, markup characters and line breaks inside values
// included, and a field name XML cannot take as an attribute.
TEST(RecordsetPersistence, AdoXmlRoundTripKeepsTypesNullsBinaryAndText) {
  // Quotes, markup, a tab and a letter outside ASCII. An XML parser turns a raw tab inside an
  // attribute into a space, so the tab comes back only if it was written as a character reference.
  auto rs = todosLosTipos(QStringLiteral("O'Neil <b> & \"x\" -- ; {X} [X]\tñ"));
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  saveAdoXml(*rs, buffer);
  const QByteArray xml = buffer.data();
  // The cast matters where char is signed: a byte such as 0xF1 would be negative there and pass as
  // less than 0x80.
  for (char c : xml) ASSERT_TRUE(uchar(c) < 0x80) << "not ASCII";
  // Each LF must belong to a CR LF pair; one bare LF makes the first count larger. As Memo holds a
  // line break, this covers the values as well as the layout of the file.
  EXPECT_EQ(xml.count("\n"), xml.count("\r\n"));
  EXPECT_TRUE(xml.startsWith("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'"));
  // Writing left the position at the end, so without the seek the reader would find nothing.
  // openRecordset() is the same call that reads our own format and gets no file name here: it has
  // to tell the two apart by their bytes.
  buffer.seek(0);
  auto back = openRecordset(buffer);
  mismasFilas(*back, *rs);

  // A space cannot stand in an XML attribute name, so the values of this field need another
  // attribute name while the real one travels beside it, as c4 and rs:name='Fecha Alta' do in the
  // hand-written rowset below.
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
  // True matches -1, so A and C stay and B is hidden; the descending sort then puts C before A.
  rs->setFilter(QStringLiteral("Activo = -1"));
  rs->setSort(QStringLiteral("Codigo DESC"));
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  saveRecordset(*rs, buffer);
  buffer.seek(0);
  auto back = openRecordset(buffer);
  // No filter or sort is set on the recordset read back, so C, A is what the file itself holds:
  // the view was saved, not the stored rows.
  EXPECT_EQ(column(*back, "Codigo"), (QStringList{"C", "A"}));
}

TEST(RecordsetPersistence, DamagedOrForeignFilesAreRefused) {
  // The first sample has zero bytes, hence the explicit length of 8. The last one starts as good
  // XML but ends with its elements still open and without a schema.
  const QByteArray samples[] = {QByteArray("ZBTRS\x01\x00\x00", 8), QByteArray("plain text"),
                                QByteArray("<xml xmlns:rs='urn:schemas-microsoft-com:rowset'><rs:data>")};
  for (const QByteArray& s : samples) {
    QBuffer b;
    // QBuffer ignores setData() once it is open, so the data goes in first.
    b.setData(s);
    b.open(QIODevice::ReadOnly);
    EXPECT_THROW(openRecordset(b), RecordsetError) << s.constData();
  }
}

// What nextRaw() hands out, turned back into values, is what next() reads:
// every family, texts beyond the basic plane and lone surrogates, values
// larger than the read-ahead and rows that straddle it, empty texts that
// stay texts, a damaged tail, and a file with a variant column (read by the
// stream instead).
TEST(RecordsetPersistence, RawRowsGiveWhatNextReads) {
  // Null becomes an invalid QVariant, which is how next() reports it. Text is decoded as UTF-8 and
  // Bytes are taken by length, so zeros inside them survive; Decoded already carries a finished
  // value.
  const auto comoValor = [](const RecordsetFileReader::RawValue& v) -> QVariant {
    switch (v.kind) {
      case RecordsetFileReader::RawValue::Null: return {};
      case RecordsetFileReader::RawValue::Text: return QString::fromUtf8(v.data, v.size);
      case RecordsetFileReader::RawValue::Bytes: return QByteArray(v.data, v.size);
      case RecordsetFileReader::RawValue::Decoded: return v.decoded;
    }
    return {};
  };
  // One piece takes 13 bytes in UTF-8 (2 for the ñ, 1 each for the four ASCII characters, 3 and 4
  // for the last two), so the text is 2,600,000 bytes long.
  QString grande;
  for (int i = 0; i < 200000; ++i) grande += QString::fromUtf8("ñ'\\\r\n漢😀");
  // A high surrogate followed by a plain letter, so it has no partner. It is kept for the end of
  // the test, as it does not come back as it went in.
  const QString surrogadoSolo = QString(QChar(0xD800)) + u'x';
  auto textos = Recordset::create();
  textos->appendField(QStringLiteral("Texto"), adLongVarWChar, 0);
  textos->appendField(QStringLiteral("Datos"), adLongVarBinary, 0);
  textos->appendField(QStringLiteral("Numero"), adBigInt, 8);
  textos->open();
  {
    RowAppender a(*textos);
    // 3 << 20 is 3,145,728 bytes in a single value. The 40000 short rows after it then fall across
    // the edges of the read-ahead at many different offsets.
    a.addRow({grande, QByteArray(3 << 20, '\xFF'), 1});
    for (int i = 0; i < 40000; ++i)
      a.addRow({QStringLiteral("fila %1 {X} [X] ; --").arg(i), QByteArray("\x00\x1a", 2), QVariant()});
    a.addRow({QString(""), QByteArray(), qlonglong(1) << 62});
  }
  auto variante = Recordset::create();
  variante->appendField(QStringLiteral("Cualquiera"), adVariant, 0);
  variante->appendField(QStringLiteral("Texto"), adVarWChar, 20);
  variante->open();
  {
    RowAppender a(*variante);
    a.addRow({QDate(2017, 9, 5), QStringLiteral("uno")});
    a.addRow({QVariant(), QVariant()});
  }
  struct Caso {
    const char* nombre;
    RecordsetPtr rs;
    int recorte;  // bytes cut off the file's end
  };
  // The same recordset is saved whole and then with 7 bytes cut off. The cut must stay inside the
  // last row, since the count at the end of the loop allows for one lost row.
  const Caso casos[] = {{"todas las familias", todosLosTipos(), 0},
                        {"textos y datos grandes", textos, 0},
                        {"archivo recortado", textos, 7},
                        {"columna variante", variante, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QBuffer escrito;
    escrito.open(QIODevice::ReadWrite);
    saveRecordset(*c.rs, escrito);
    QByteArray datos = escrito.data();
    datos.chop(c.recorte);
    // Each reader needs a position of its own over the same bytes. QBuffer points at datos without
    // copying it, so datos must outlive both.
    QBuffer uno(&datos), otro(&datos);
    uno.open(QIODevice::ReadOnly);
    otro.open(QIODevice::ReadOnly);
    // The readers are made outside the try, so even the shortened file must have a start that
    // reads well.
    RecordsetFileReader porValor(uno), crudo(otro);
    QVariantList valores;
    std::vector<RecordsetFileReader::RawValue> crudos;
    qint64 filas = 0;
    // Both readers advance one row at a time. On a whole file next() ends with false and nextRaw()
    // must do the same; on the cut one next() throws at the damaged row and nextRaw() must throw
    // there too.
    try {
      while (porValor.next(valores)) {
        ASSERT_TRUE(crudo.nextRaw(crudos));
        ASSERT_EQ(crudos.size(), size_t(valores.size()));
        // ASSERT stops at the first difference; with 40002 rows, one slip could otherwise fill the
        // log.
        for (int i = 0; i < valores.size(); ++i) ASSERT_EQ(comoValor(crudos[size_t(i)]), valores[i]) << "fila " << filas << " campo " << i;
        ++filas;
      }
      EXPECT_FALSE(crudo.nextRaw(crudos));
      // Catches a cut file that ends quietly as if it were whole.
      EXPECT_EQ(c.recorte, 0);
    } catch (const RecordsetError&) {
      EXPECT_GT(c.recorte, 0);
      EXPECT_THROW(crudo.nextRaw(crudos), RecordsetError);
    }
    // For the cut file 40001 rows are read, and the 1 added for the damaged row gives the 40002
    // that were saved.
    EXPECT_EQ(filas + (c.recorte ? 1 : 0), c.rs->recordCount());
  }
  // A lone surrogate cannot be UTF-8: it comes out as U+FFFD, as Qt writes it.
  auto solo = Recordset::create();
  solo->appendField(QStringLiteral("Texto"), adLongVarWChar, 0);
  solo->open();
  // The appender is a temporary and is gone at the end of this statement, before the recordset is
  // saved.
  RowAppender(*solo).addRow({surrogadoSolo});
  QBuffer b;
  b.open(QIODevice::ReadWrite);
  saveRecordset(*solo, b);
  b.seek(0);
  RecordsetFileReader lector(b);
  std::vector<RecordsetFileReader::RawValue> fila;
  ASSERT_TRUE(lector.nextRaw(fila));
  // The expected bytes are EF BF BD for U+FFFD and then the x.
  EXPECT_EQ(QByteArray(fila[0].data, fila[0].size), surrogadoSolo.toUtf8());
}

TEST(RecordsetAdoXml, ReadsAHandWrittenRowset) {
  // Row 0 gives SQL an empty attribute while the later rows leave it out: the first is an empty
  // text, the others are Null. The rows also come plain, inserted, updated and deleted, and the
  // reader has to settle on the current state of each.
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
  // The type comes from dt:type together with rs:dbtype and rs:long: 'string' with 'str' is
  // adVarChar, and adLongVarChar once rs:long is set. The size is dt:maxLength, and the field
  // called c4 must appear under its rs:name.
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
  // The inserted row counts like a plain one, an update gives its new values ("despues", not
  // "antes"), and the deleted row is left out: four rows, Orden 0 to 3.
  EXPECT_EQ(column(*rs, "NombreObj"), (QStringList{"empresas", QString::fromUtf8("Peña & 'hijos'"), "nuevo", "despues"}));
  EXPECT_EQ(column(*rs, "SQL"), (QStringList{"", "NULL", "NULL", "NULL"}));
  EXPECT_EQ(column(*rs, "Incluir"), (QStringList{"-1", "0", "0", "0"}));
  // at() takes hours and minutes only, so the 9 seconds are added afterwards.
  EXPECT_EQ(rs->valueAt(0, 4), QVariant(at(2009, 1, 31, 14, 5).addSecs(9)));
  EXPECT_DOUBLE_EQ(rs->valueAt(0, 5).toDouble(), 1234.5);
  // Two hex digits make one byte: 00FF41 is 3 bytes, and the length is given because the first is
  // zero.
  EXPECT_EQ(rs->valueAt(0, 6).toByteArray(), QByteArray("\x00\xFF\x41", 3));
  // value() reads the current row, and sorting puts the cursor on the first one, which is now
  // Orden 3.
  rs->setSort(QStringLiteral("Orden DESC"));
  EXPECT_EQ(rs->value(QStringLiteral("Orden")).toInt(), 3);
}
