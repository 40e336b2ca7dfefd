// Fields by position and name, long fields in chunks, GetRows, and rows
// loaded the way the database fetch delivers them.
#include <gtest/gtest.h>

#include "RecordsetFixtures.h"
#include "platform/vb/Currency.h"

using namespace zbt::recordset;
using namespace zbt::recordset::test;

// Checks how values are read from and written to fields one at a time, in chunks, as whole blocks
// and from raw text. Field looks a column up by position or name and hands out or collects chunks;
// getRows copies many rows while moving the cursor; RowAppender fills an open recordset, either
// with ready values or with character pointers and lengths. Fields must be appended before open,
// and rows after it.
TEST(RecordsetFields, ByPositionAndNameIgnoringCase) {
  auto rs = products({{"A", "Uno", 1, QVariant(), true}});
  EXPECT_EQ(rs->field(QStringLiteral("NOMBRE")).index(), 1);
  EXPECT_EQ(rs->field(2).name(), QStringLiteral("Precio"));
  EXPECT_EQ(rs->field(2).type(), adNumeric);
  EXPECT_TRUE(rs->field(3).isNull());
  try {
    rs->field(QStringLiteral("Nada"));
    FAIL();
  } catch (const RecordsetError& e) {
    EXPECT_EQ(e.number(), errItemNotFound);
  }
  EXPECT_THROW(rs->field(5), RecordsetError);
}

TEST(RecordsetFields, ChunksReadOnAndAppend) {
  auto rs = Recordset::create();
  rs->appendField(QStringLiteral("Foto"), adLongVarBinary);
  rs->appendField(QStringLiteral("Memo"), adLongVarChar);
  rs->open();
  RowAppender(*rs).addRow({QByteArray("0123456789"), QStringLiteral("abcdef")});
  Field foto = rs->field(0);
  // Ten bytes in chunks of four come out as 4, 4 and 2, and the call after that gives an invalid
  // value.
  EXPECT_EQ(foto.getChunk(4).toByteArray(), QByteArray("0123"));
  EXPECT_EQ(foto.getChunk(4).toByteArray(), QByteArray("4567"));
  EXPECT_EQ(foto.getChunk(4).toByteArray(), QByteArray("89"));
  EXPECT_FALSE(foto.getChunk(4).isValid()) << "nothing left";
  EXPECT_EQ(rs->field(1).getChunk(4).toString(), QStringLiteral("abcd"));
  EXPECT_EQ(foto.getChunk(3).toByteArray(), QByteArray("012")) << "another field's read starts this one again";
  foto.appendChunk(QByteArray("AB"));
  foto.appendChunk(QByteArray("CD"));
  rs->update();
  EXPECT_EQ(rs->value(0).toByteArray(), QByteArray("ABCD")) << "the first AppendChunk replaces, later ones add";
  // The size follows the new content, four bytes instead of the ten loaded.
  EXPECT_EQ(foto.actualSize(), 4);
}

TEST(RecordsetFields, GetRowsReadsOnAndMovesPast) {
  auto rs = products({{"A", "Uno", 1, QVariant(), true}, {"B", "Dos", 2, QVariant(), false}, {"C", "Tres", 3, QVariant(), true}});
  rs->moveNext();
  // Five rows are asked for from the second one on, but two remain, and that is no error. The last
  // argument picks Codigo and Precio.
  auto rows = rs->getRows(5, {}, {0, 2});
  // The outer list goes by field, so this 2 counts the chosen fields; the rows are inside, as in B
  // and C for Codigo.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0], (QVariantList{"B", "C"}));
  // Amounts come back exact, as Currency.
  EXPECT_EQ(rows[1], (QVariantList{QVariant::fromValue(zbt::vb::Currency::fromRaw(20000)),
                                   QVariant::fromValue(zbt::vb::Currency::fromRaw(30000))}));
  EXPECT_TRUE(rs->eof());
  rs->moveFirst();
  // Without a field list all fields are returned, so index 1 is Nombre. One row is read and the
  // cursor ends on the next.
  EXPECT_EQ(rs->getRows(1)[1], (QVariantList{"Uno"}));
  EXPECT_EQ(rs->absolutePosition(), 2);
}

TEST(RecordsetFields, RawRowsReadAsTheirTypes) {
  auto rs = Recordset::create();
  const struct { const char* name; int type; } fields[] = {
      {"Entero", adInteger}, {"Grande", adUnsignedBigInt}, {"Monto", adNumeric}, {"Fecha", adDBDate},
      {"Sello", adDBTimeStamp}, {"Hora", adDBTime}, {"Bit", adBoolean}, {"Texto", adVarChar}};
  for (const auto& f : fields) rs->appendField(QString::fromLatin1(f.name), f.type);
  rs->open();
  // The values are pointers to text, with nullptr for Null; ok is what addRaw should return for
  // the row.
  struct Case {
    QList<const char*> values;
    QVariantList expected;
    bool ok;
  };
  // Kept in a variable because the cases hold only a pointer into it, which must stay valid until
  // addRaw has run.
  const QByteArray nbsp = QString::fromUtf8("año").toUtf8();
  // Zero dates load as Null and the row still succeeds. In the last case "x" and 30 February load
  // as Null too, but make addRaw return false; the row is kept with its other values. A bit may
  // arrive as a raw byte or as the digit "0".
  const Case cases[] = {
      {{"-7", "18446744073709", "1234.56", "2025-12-31", "2025-12-31 08:30:15.250", "23:59:58", "\x01", nbsp.constData()},
       {-7, qlonglong(18446744073709), QVariant::fromValue(zbt::vb::Currency::fromRaw(12345600)), QDate(2025, 12, 31), at(2025, 12, 31, 8, 30).addMSecs(15250),
        QTime(23, 59, 58), true, QString::fromUtf8("año")},
       true},
      {{nullptr, nullptr, nullptr, "0000-00-00", "0000-00-00 00:00:00", nullptr, "\x00", ""},
       {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), false, QString("")},
       true},
      {{"x", "1", "1", "2025-02-30", "2025-01-01", "10:00:00", "0", "t"},
       {QVariant(), 1LL, QVariant::fromValue(zbt::vb::Currency::fromRaw(10000)), QVariant(), at(2025, 1, 1), QTime(10, 0), false, QString("t")},
       false},
  };
  for (const Case& c : cases) {
    std::vector<unsigned long> lengths;
    for (int i = 0; i < c.values.size(); ++i)
      lengths.push_back(c.values[i] ? (i == 6 ? 1 : (unsigned long)qstrlen(c.values[i])) : 0);
    RowAppender a(*rs);
    EXPECT_EQ(a.addRaw(c.values.data(), lengths.data()), c.ok);
  }
  for (int r = 0; r < 3; ++r)
    for (int f = 0; f < 8; ++f)
      EXPECT_EQ(rs->valueAt(r, f), cases[r].expected[f]) << "row " << r << " field " << fields[f].name;
}

TEST(RecordsetFields, TextsChangedInAnyOrderReadBack) {
  auto rs = products({{"A", "uno", 1, QVariant(), true}, {"B", QVariant(), 2, QVariant(), false}, {"C", "tres", 3, QVariant(), true}});
  QStringList expected{"uno", "NULL", "tres"};
  // Texts grow, shrink, become Null and become empty in mixed row order, so a row whose text is
  // stored again must not disturb its neighbours.
  const struct { int row; QVariant value; } edits[] = {
      {1, QStringLiteral("dos, ahora más largo")}, {0, QStringLiteral("u")},       {2, QVariant()},
      {1, QStringLiteral("dos")},                  {2, QString::fromUtf8("três")}, {0, QStringLiteral("")},
      {1, QStringLiteral("otra vez más largo que antes")},
  };
  for (const auto& e : edits) {
    // Positions count from 1, the rows in the table above from 0.
    rs->setAbsolutePosition(e.row + 1);
    rs->setValue(1, e.value);
    rs->update();
    // An empty text must read back as empty, not as Null.
    expected[e.row] = e.value.isValid() ? e.value.toString() : QStringLiteral("NULL");
    EXPECT_EQ(column(*rs, "Nombre"), expected);
  }
  rs->addNew();
  rs->setValue(1, QStringLiteral("cuatro"));
  // The second value replaces the first before the row has been saved even once.
  rs->setValue(1, QStringLiteral("4"));
  rs->update();
  expected << QStringLiteral("4");
  EXPECT_EQ(column(*rs, "Nombre"), expected);
}
