// Recordsets built from a field list text and a rows text.
#include <gtest/gtest.h>

#include <QDateTime>

#include "ZerbatSQL/data/CrearRsLista.h"
#include "ZerbatSQL/data/ListaDatos.h"
#include "ZerbatSQL/data/cCursor.h"

using namespace zbt::recordset;

namespace {

// Writes the structure as one text, name:type:size for each field, so that a case can be compared
// in a single line: "Precio:5:0" is a double without a defined size.
QString describe(const Recordset& rs) {
  QStringList parts;
  for (const FieldInfo& f : rs.fields()) parts << QStringLiteral("%1:%2:%3").arg(f.name).arg(f.type).arg(f.definedSize);
  return parts.join(u' ');
}

}  // namespace

TEST(CrearRsLista, FieldListsGiveTheirTypes) {
  // An empty list gives two default text fields. An entry without a type word is dropped, as
  // "Solo" and "Nombre" are, while an unknown type word such as "X" falls back to text of 200.
  const struct { const char* campos; const char* expected; } cases[] = {
      {"", "Campo1:200:200 Campo2:200:200"},
      {"Codigo TEXTO; Precio numero; Activo LOGICO; Fecha FECHA", "Codigo:200:200 Precio:5:0 Activo:11:0 Fecha:7:0"},
      {"Codigo TEXTO;Solo; Nombre", "Codigo:200:200"},
      {"Codigo  NUMERO", "Codigo:200:200"},                        // two blanks: an empty type word
      {"Codigo\tNUMERO;\r\nPrecio NUMERO", "Codigo:200:200 Precio:5:0"},  // a tab became four blanks
      {"A X;;B FECHA", "A:200:200 B:7:0"},
  };
  for (const auto& c : cases) {
    auto rs = CrearRsLista(QString::fromLatin1(c.campos), QString());
    EXPECT_EQ(describe(*rs), QString::fromLatin1(c.expected)) << c.campos;
    EXPECT_EQ(rs->state(), adStateOpen);
    EXPECT_EQ(rs->lockType(), adLockOptimistic);
    EXPECT_EQ(rs->cursorType(), adOpenStatic);
    EXPECT_EQ(rs->recordCount(), 0);
  }
}

TEST(CrearRsLista, RowsAreTrimmedAndTyped) {
  // Semicolons part the rows and commas the values. The second row gives two of its four values,
  // which is accepted.
  auto rs = CrearRsLista(QStringLiteral("Codigo TEXTO; Precio NUMERO; Activo LOGICO; Fecha FECHA"),
                         QStringLiteral(" A1 , 10.5 , -1 , 31/12/2025 ; B2, 3 "));
  ASSERT_EQ(rs->recordCount(), 2);
  // The recordset is handed over standing on its first row, so the values can be read without a
  // move.
  EXPECT_EQ(rs->absolutePosition(), 1);
  EXPECT_EQ(rs->value(0).toString(), QStringLiteral("A1"));
  EXPECT_DOUBLE_EQ(rs->value(1).toDouble(), 10.5);
  EXPECT_EQ(rs->value(2).toBool(), true);
  EXPECT_EQ(rs->value(3).toDateTime().date(), QDate(2025, 12, 31));
  rs->moveNext();
  EXPECT_EQ(rs->value(0).toString(), QStringLiteral("B2"));
  EXPECT_FALSE(rs->value(2).isValid()) << "a missing value leaves the field empty";
  EXPECT_FALSE(rs->value(3).isValid());
}

TEST(CrearRsLista, LimitsReachTheCaller) {
  // More values than fields is an error, unlike fewer values, which leave the rest empty.
  EXPECT_THROW(CrearRsLista(QStringLiteral("A TEXTO"), QStringLiteral("1,2")), RecordsetError);
  QStringList many;
  for (int i = 0; i < 257; ++i) many << QStringLiteral("C%1 TEXTO").arg(i);
  EXPECT_THROW(CrearRsLista(many.join(u';'), QString()), RecordsetError);
  EXPECT_THROW(CrearRsLista(QStringLiteral("A NUMERO"), QStringLiteral("x")), RecordsetError);
  // With one name removed the list has 256 fields, the largest count accepted; 257 has just
  // thrown.
  many.removeLast();
  EXPECT_EQ(CrearRsLista(many.join(u';'), QString())->fieldCount(), 256);
}

TEST(cCursor, KeepsTheFirstId) {
  // The first assignment wins and a later one is ignored without an error.
  cCursor c;
  c.setID(QStringLiteral("uno"));
  c.setID(QStringLiteral("dos"));
  EXPECT_EQ(c.ID(), QStringLiteral("uno"));
}

TEST(ListaDatos, HoldsRecordsetsByReferenceAndValuesByCopy) {
  ListaDatos lista;
  // The empty field list supplies the two default fields, so "a,b" fills exactly one row.
  auto rs = CrearRsLista(QString(), QStringLiteral("a,b"));
  lista.setRegistros(rs);
  // Compares pointers, so this passes just when the list holds the same recordset and not a copy
  // with equal rows.
  EXPECT_EQ(lista.Registros().value<RecordsetPtr>(), rs);
  lista.setRegistros(QVariant(QStringLiteral("texto")));
  EXPECT_EQ(lista.Registros().toString(), QStringLiteral("texto"));
}
