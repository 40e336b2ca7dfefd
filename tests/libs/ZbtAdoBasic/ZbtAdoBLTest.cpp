// The shared recordset helpers.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "libs/ZbtAdoBasic/ZbtAdoBL.h"

using namespace zbt::ado;
using namespace zbt::recordset;

namespace {

// Builds the three documents that most tests here read: D1 with text and binary data, D2 with a
// Null note and text bytes in its binary field, D3 with a Null picture. The tests count on the
// first row being current when it returns. The byte arrays carry their length, 6, because the
// picture contains a zero byte that would otherwise end it after four.
RecordsetPtr documents() {
  auto rs = Recordset::create();
  rs->appendField(QStringLiteral("IdDoc"), adVarChar, 20);
  rs->appendField(QStringLiteral("Nota"), adLongVarChar);
  rs->appendField(QStringLiteral("Foto"), adLongVarBinary);
  rs->open();
  RowAppender a(*rs);
  a.addRow({"D1", QString::fromUtf8("Señor: línea 1\r\nlínea 2"), QByteArray("\x89PNG\x00\x01", 6)});
  a.addRow({"D2", QVariant(), QByteArray("caf\xe9 \x80", 6)});  // Windows-1252 text in a binary field
  a.addRow({"D3", "x", QVariant()});
  a.finish();
  return rs;
}

}  // namespace

TEST(ZbtAdoBL, ExisteCampoRSIgnoresLetterCase) {
  auto rs = documents();
  EXPECT_TRUE(zbtAdoBL().ExisteCampoRS(rs, QStringLiteral("nota")));
  EXPECT_TRUE(zbtAdoBL().ExisteCampoRS(rs, QStringLiteral("IDDOC")));
  // The whole name has to match: "Nota" does not answer for "Notas".
  EXPECT_FALSE(zbtAdoBL().ExisteCampoRS(rs, QStringLiteral("Notas")));
  EXPECT_FALSE(zbtAdoBL().ExisteCampoRS(nullptr, QStringLiteral("Nota")));
}

TEST(ZbtAdoBL, CargarTextoReadsTheCurrentRow) {
  auto rs = documents();
  EXPECT_EQ(zbtAdoBL().CargarTexto(rs, QStringLiteral("Nota")), QString::fromUtf8("Señor: línea 1\r\nlínea 2"));
  rs->moveNext();
  EXPECT_EQ(zbtAdoBL().CargarTexto(rs, QStringLiteral("Nota")), QString()) << "Null";
  // Byte E9 becomes é and 80 becomes €, as Windows-1252 has them; read as UTF-8 these bytes would
  // be invalid.
  EXPECT_EQ(zbtAdoBL().CargarTexto(rs, QStringLiteral("Foto")), QString::fromUtf8("café €"));
  // One step past the last row leaves no current row to read from.
  rs->moveLast();
  rs->moveNext();
  EXPECT_EQ(zbtAdoBL().CargarTexto(rs, QStringLiteral("Nota")), QString()) << "no current row";
}

TEST(ZbtAdoBL, BlobToFileWritesTheBytes) {
  auto rs = documents();
  QTemporaryDir dir;
  const QString path = zbtAdoBL().BlobToFile(rs, QStringLiteral("Foto"), dir.path(), QStringLiteral("foto.png"));
  ASSERT_EQ(path, dir.filePath(QStringLiteral("foto.png")));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("\x89PNG\x00\x01", 6));
  // With neither folder nor name given, the helper picks a path itself. That file lies outside the
  // temporary folder, so the test removes it below.
  const QString anywhere = zbtAdoBL().BlobToFile(rs, QStringLiteral("Nota"), QString(), QString());
  ASSERT_FALSE(anywhere.isEmpty());
  QFile g(anywhere);
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(g.readAll()), QString::fromUtf8("Señor: línea 1\r\nlínea 2"));
  g.remove();
  // D3 has a Null picture. From here on nothing can be written, for want of data, field or folder,
  // and each case answers with an empty path.
  rs->moveLast();
  EXPECT_EQ(zbtAdoBL().BlobToFile(rs, QStringLiteral("Foto"), dir.path(), QStringLiteral("x")), QString()) << "Null";
  EXPECT_EQ(zbtAdoBL().BlobToFile(rs, QStringLiteral("Nada"), dir.path(), QStringLiteral("x")), QString());
  EXPECT_EQ(zbtAdoBL().BlobToFile(rs, QStringLiteral("IdDoc"), dir.filePath(QStringLiteral("no/such")), QStringLiteral("x")),
            QString());
}

TEST(ZbtAdoBL, CloneCopiesFilteredOrAllRowsIndependently) {
  auto rs = documents();
  // Leaves D1 and D3, so a clone of the filtered rows has two and a clone of the whole set has
  // three.
  rs->setFilter(QStringLiteral("IdDoc <> 'D2'"));
  rs->setLockType(adLockReadOnly);
  auto filtered = zbtAdoBL().Clone(rs, true, adLockOptimistic);
  ASSERT_TRUE(filtered);
  EXPECT_EQ(filtered->recordCount(), 2);
  EXPECT_EQ(filtered->absolutePosition(), 1);
  EXPECT_EQ(filtered->lockType(), adLockOptimistic);
  // Written to the clone alone; the source must still read D1, which shows that the rows are not
  // shared.
  filtered->setValue(0, QStringLiteral("X"));
  filtered->update();
  EXPECT_EQ(rs->value(0).toString(), QStringLiteral("D1"));
  // A lock type of -1 keeps the one the source has, here read-only.
  auto all = zbtAdoBL().Clone(rs, false, -1);
  EXPECT_EQ(all->recordCount(), 3);
  EXPECT_EQ(all->lockType(), adLockReadOnly);
  EXPECT_EQ(all->filterText(), QStringLiteral("0"));
  // A closed recordset has nothing to copy, and Clone answers with a null pointer.
  rs->close();
  EXPECT_FALSE(zbtAdoBL().Clone(rs, true, -1));
}

TEST(ZbtAdoBL, SumarCampoAddsTheShownAmountsExactly) {
  auto rs = Recordset::create();
  rs->appendField(QStringLiteral("Cuenta"), adVarChar, 10);
  rs->appendField(QStringLiteral("Debito"), adNumeric, 0, 0, 19, 4);
  rs->appendField(QStringLiteral("Credito"), adNumeric, 0, 0, 30, 8);
  rs->open();
  RowAppender a(*rs);
  // Amounts go in as text so that no digit is lost on the way through a double.
  a.addRow({"1105", "123456789012.3456", QVariant()});
  a.addRow({"2205", QVariant(), "100000000000.00000001"});
  a.addRow({"2408", "0.1", "23456789012.44559998"});
  a.addRow({"9999", "0.2", QVariant()});
  a.finish();
  rs->moveLast();
  // 123456789012.3456 + 0.1 + 0.2 gives 123456789012.6456, with the Null of 2205 adding nothing.
  EXPECT_EQ(zbtAdoBL().SumarCampo(rs, QStringLiteral("debito")).toString(), QStringLiteral("123456789012.6456"));
  EXPECT_EQ(zbtAdoBL().SumarCampo(rs, QStringLiteral("Credito")).toString(), QStringLiteral("123456789012.44559999"));
  EXPECT_EQ(rs->value(0).toString(), QStringLiteral("9999")) << "the cursor stays";
  // Without 9999 the debits come to 123456789012.4456 and the credits to 123456789012.44559999.
  // They differ by 0.00000001, far less than the step between neighbouring doubles of that size,
  // so just the exact type tells them apart.
  rs->setFilter(QStringLiteral("Cuenta <> '9999'"));
  // Debits equal credits only when every digit agrees (as doubles these two are one number).
  EXPECT_EQ(zbtAdoBL().SumarCampo(rs, QStringLiteral("Debito")).toDouble(), zbtAdoBL().SumarCampo(rs, QStringLiteral("Credito")).toDouble());
  EXPECT_NE(zbtAdoBL().SumarCampo(rs, QStringLiteral("Debito")), zbtAdoBL().SumarCampo(rs, QStringLiteral("Credito")));
  EXPECT_EQ(zbtAdoBL().SumarCampo(rs, QStringLiteral("Debito")).toString(), QStringLiteral("123456789012.4456"));
  EXPECT_TRUE(zbtAdoBL().SumarCampo(rs, QStringLiteral("NoExiste")).isZero());
  EXPECT_TRUE(zbtAdoBL().SumarCampo(nullptr, QStringLiteral("Debito")).isZero());
}
