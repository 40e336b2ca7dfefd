// Filter, Find, Sort, bookmarks and clones. The criteria are checked
// against what MariaDB keeps for the same condition on the same rows.
#include <gtest/gtest.h>

#include <functional>

#include "RecordsetFixtures.h"
#include "platform/vb/Decimal.h"
#include "TestDatabase.h"

using namespace zbt::recordset;
using namespace zbt::recordset::test;

namespace {

// The values are in the field order of products(). Upper and lower case, accents, trailing spaces
// and Nulls are mixed on purpose, because comparisons treat them specially. The tests below rely
// on exact positions and counts, such as three rows with Activo true (A1, B1, C1) and b2 in fourth
// place, so changing a row here means working out their expected results again.
const QList<QVariantList> kRows = {
    {"A1", "Tornillo", 10.5, at(2025, 1, 1), true},
    {"a2", "tuerca  ", 3, at(2025, 1, 2, 10, 30), false},
    {"B1", "Arandela", QVariant(), at(2025, 2, 1), true},
    {"b2", "TORNILLO LARGO", 100, QVariant(), false},
    {"C1", QString::fromUtf8("Clavo Ñandú"), 0.5, at(2024, 12, 31, 23, 59), true},
    {"C2", QVariant(), -2, at(2025, 1, 2), QVariant()},
};

// Writes a value as a MariaDB literal. Text goes between the quotes as it stands, so the rows must
// hold no apostrophes or backslashes.
QString sqlValue(const QVariant& v) {
  // Without this case a Null would end up as an empty string and leave a gap between two commas in
  // the INSERT.
  if (!v.isValid()) return QStringLiteral("NULL");
  // In a Qt date format two single quotes give one literal quote, so the result already carries
  // its quotes: '2025-01-02 10:30:00'.
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("''yyyy-MM-dd HH:mm:ss''"));
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
  if (v.typeId() == QMetaType::QString) return u'\'' + v.toString() + u'\'';
  return v.toString();
}

// One condition in two dialects: ado goes to setFilter() and sql into a WHERE clause, and both
// must pick the same rows.
struct Criterion {
  const char* ado;
  const char* sql;
};

// The pairs differ where the dialects do: * becomes %, = NULL becomes IS NULL (in SQL a comparison
// with = NULL is not true for any row), and -1 for true becomes <> 0. #02/01/2025# is read day
// first, as 2 January, and finds C2; month first it would be 1 February and find B1. A Null fits
// neither = nor <> with a value, so Nombre <> 'Arandela' leaves C2 out.
const Criterion kCriteria[] = {
    {"Codigo = 'a1'", "Codigo = 'a1'"},
    {"Nombre = 'tuerca'", "Nombre = 'tuerca'"},
    {"Nombre LIKE 'tor*'", "Nombre LIKE 'tor%'"},
    {"Nombre LIKE '%nandu%'", "Nombre LIKE '%nandu%'"},
    {"Nombre LIKE '*LARGO'", "Nombre LIKE '%LARGO'"},
    {"Nombre LIKE 'Tornillo'", "Nombre LIKE 'Tornillo'"},
    {"Nombre <> 'Arandela'", "Nombre <> 'Arandela'"},
    {"Nombre >= 'c'", "Nombre >= 'c'"},
    {"Nombre = NULL", "Nombre IS NULL"},
    {"Precio > 3", "Precio > 3"},
    {"Precio >= 3", "Precio >= 3"},
    {"Precio <> 3", "Precio <> 3"},
    {"Precio < 0", "Precio < 0"},
    {"Precio <= 10.5", "Precio <= 10.5"},
    {"Precio = '3'", "Precio = '3'"},
    {"Precio <> NULL", "Precio IS NOT NULL"},
    {"Fecha = #02/01/2025#", "Fecha = '2025-01-02'"},
    {"Fecha >= #2025-01-02# AND Fecha < #2025-02-01#", "Fecha >= '2025-01-02' AND Fecha < '2025-02-01'"},
    {"Fecha > '01/01/2025 12:00'", "Fecha > '2025-01-01 12:00'"},
    {"Activo = -1", "Activo <> 0"},
    {"Activo = 0", "Activo = 0"},
    {"Codigo = 'A1' OR Codigo = 'C2'", "Codigo = 'A1' OR Codigo = 'C2'"},
    {"(Precio > 1 AND Activo = -1) OR Nombre = NULL", "(Precio > 1 AND Activo <> 0) OR Nombre IS NULL"},
    {"Codigo LIKE 'b*' AND (Precio > 50 OR Fecha = NULL)", "Codigo LIKE 'b%' AND (Precio > 50 OR Fecha IS NULL)"},
};

}  // namespace

TEST(RecordsetFilter, KeepsTheRowsMariaDbKeeps) {
  ZBT_REQUIRE_SERVER(server);
  zbt::test::ScratchDatabase db(server, QStringLiteral("rsfilter"));
  ASSERT_TRUE(db.ok()) << db.error().toStdString();
  zbt::test::TestConnection sql(server, db.name());
  ASSERT_TRUE(sql.exec(QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, Codigo VARCHAR(20), Nombre VARCHAR(60), "
                                      "Precio DECIMAL(18,2), Fecha DATETIME, Activo TINYINT(1)) "
                                      "CHARACTER SET utf8mb4")))
      << sql.error().toStdString();
  // The id is the row's index, so ORDER BY id below returns the rows in the order products() loads
  // them. The INSERT names no columns, which is why the id comes first and the values follow in
  // table order.
  for (int i = 0; i < kRows.size(); ++i) {
    QStringList values{QString::number(i)};
    for (const QVariant& v : kRows[i]) values << sqlValue(v);
    ASSERT_TRUE(sql.exec(QStringLiteral("INSERT INTO t VALUES (%1)").arg(values.join(u','))));
  }
  auto rs = products(kRows);
  // Each filter replaces the one before, with no reset in between, so a criterion that searched
  // only the rows still visible would give too few.
  for (const Criterion& c : kCriteria) {
    rs->setFilter(QString::fromUtf8(c.ado));
    // The expected rows are asked of the server, not written down here, so its collation decides
    // about case, accents and trailing spaces.
    const QStringList expected = sql.rows(QStringLiteral("SELECT Codigo FROM t WHERE %1 ORDER BY id").arg(QString::fromUtf8(c.sql)));
    EXPECT_EQ(column(*rs, "Codigo"), expected) << c.ado;
    EXPECT_EQ(rs->filterText(), QString::fromUtf8(c.ado));
    EXPECT_EQ(rs->recordCount(), expected.size());
  }
  rs->setFilter(QString());
  // With no filter the text reads "0", the value of adFilterNone in ADO.
  EXPECT_EQ(rs->filterText(), QStringLiteral("0"));
  EXPECT_EQ(rs->recordCount(), kRows.size());
}

TEST(RecordsetFilter, BadCriteriaAreRefusedAndLeaveTheFilter) {
  auto rs = products(kRows);
  // A filter that works, with 3 visible rows, is set first so that each refusal below has
  // something it could spoil.
  rs->setFilter(QStringLiteral("Activo = -1"));
  // A bare word as value, an unknown field, a missing value, an open quote, an open parenthesis, a
  // text that is no date and a missing operator. The unknown field has an error number of its own;
  // the others share one.
  const struct { const char* criteria; long number; } cases[] = {
      {"Precio = abc", errArgumentsWrongType},  {"Nada = 1", errItemNotFound},
      {"Precio >", errArgumentsWrongType},      {"Nombre LIKE 'a", errArgumentsWrongType},
      {"(Codigo = 'A1'", errArgumentsWrongType}, {"Fecha = 'ayer'", errArgumentsWrongType},
      {"Codigo 'A1'", errArgumentsWrongType},
  };
  for (const auto& c : cases) {
    try {
      rs->setFilter(QString::fromLatin1(c.criteria));
      // Without this line a criterion that was accepted would go unnoticed, as the check of the
      // number runs only in the catch.
      ADD_FAILURE() << c.criteria << " was accepted";
    } catch (const RecordsetError& e) {
      EXPECT_EQ(e.number(), c.number) << c.criteria;
    }
    // Checked after each case, so a refusal must leave both the text and the visible rows as they
    // were.
    EXPECT_EQ(rs->filterText(), QStringLiteral("Activo = -1"));
    EXPECT_EQ(rs->recordCount(), 3);
  }
}

TEST(RecordsetFind, BothDirectionsSkipAndStart) {
  auto rs = products(kRows);
  struct Case {
    const char* criteria;
    qint64 startPos;  // 1-based current row before the search
    qint64 skip;
    int direction;
    FindStart start;
    qint64 expected;  // position found, or adPosEOF / adPosBOF
  };
  // '*tor*' fits rows 1 (Tornillo) and 4 (TORNILLO LARGO). With skip 0 the current row is tested
  // too, so a search from 1 finds 1; with skip 1 it begins at the next row and finds 4. Backward
  // from 6 it finds 4, and from 4 with skip 1 it finds 1. FindStart::first() and last() override
  // the current row: the first case stands on 3 and still finds 1. A search without a match ends
  // past the side it was heading for.
  const Case cases[] = {
      {"Nombre LIKE '*tor*'", 3, 0, adSearchForward, FindStart::first(), 1},
      {"Nombre LIKE '*tor*'", 1, 1, adSearchForward, {}, 4},
      {"Nombre LIKE '*tor*'", 1, 0, adSearchForward, {}, 1},
      {"Nombre LIKE '*tor*'", 4, 1, adSearchForward, {}, adPosEOF},
      {"Nombre LIKE '*tor*'", 6, 0, adSearchBackward, {}, 4},
      {"Nombre LIKE '*tor*'", 4, 1, adSearchBackward, {}, 1},
      {"Nombre LIKE '*tor*'", 1, 1, adSearchBackward, {}, adPosBOF},
      {"Activo = -1", 1, 0, adSearchBackward, FindStart::last(), 5},
      {"Precio < 0", 1, 0, adSearchForward, {}, 6},
  };
  for (const Case& c : cases) {
    rs->setAbsolutePosition(c.startPos);
    const bool found = rs->find(QString::fromLatin1(c.criteria), c.skip, c.direction, c.start);
    EXPECT_EQ(rs->absolutePosition(), c.expected) << c.criteria << " from " << c.startPos;
    // adPosEOF and adPosBOF are negative, so a positive position means a row was found.
    EXPECT_EQ(found, c.expected > 0);
  }
  rs->moveFirst();
  // Off the rows there is no current row to start from: a forward search from before the first
  // begins at row 1, and the backward one below, from past the last, begins at row 6.
  rs->movePrevious();  // before the first row
  EXPECT_TRUE(rs->find(QStringLiteral("Codigo = 'A1'")));
  EXPECT_EQ(rs->absolutePosition(), 1);
  rs->moveLast();
  rs->moveNext();  // past the last row
  EXPECT_TRUE(rs->find(QStringLiteral("Codigo = 'C2'"), 0, adSearchBackward));
  EXPECT_EQ(rs->absolutePosition(), 6);

  rs->setAbsolutePosition(5);
  const QVariant mark = rs->bookmark();
  rs->moveFirst();
  // The start is the marked row and not the cursor, which moveFirst() has taken away from it. With
  // skip 0 the marked row itself is tested, and C1 fits.
  EXPECT_TRUE(rs->find(QStringLiteral("Codigo LIKE 'C*'"), 0, adSearchForward, FindStart::at(mark)));
  EXPECT_EQ(rs->absolutePosition(), 5);

  // The cursor stays where a2 was after the delete. Skipping one row forward from there reaches
  // B1, not b2, so the deleted row itself takes up the skip.
  rs->setAbsolutePosition(2);
  rs->deleteRecord();  // from a deleted row, skipping it reaches its neighbours
  EXPECT_TRUE(rs->find(QStringLiteral("Codigo LIKE '*'"), 1));
  EXPECT_EQ(rs->value(0).toString(), QStringLiteral("B1"));
  // With a2 gone, position 2 is B1. Deleting it and searching backward with skip 1 leads to A1.
  rs->setAbsolutePosition(2);
  rs->deleteRecord();
  EXPECT_TRUE(rs->find(QStringLiteral("Codigo LIKE '*'"), 1, adSearchBackward));
  EXPECT_EQ(rs->value(0).toString(), QStringLiteral("A1"));
}

TEST(RecordsetSort, OrdersStablyAndAsTheServerDoes) {
  auto rs = products(kRows);
  // Nulls come first going up and last going down: Precio DESC ends with B1. Nombre ignores case,
  // so TORNILLO LARGO follows Tornillo and comes before tuerca. Fecha compares the time as well,
  // which puts C2 (2 January, midnight) before a2 (the same day, 10:30). An empty sort brings back
  // the order of loading.
  const struct { const char* sort; QStringList codes; } cases[] = {
      {"Precio DESC", {"b2", "A1", "a2", "C1", "C2", "B1"}},
      {"Activo", {"C2", "a2", "b2", "A1", "B1", "C1"}},  // Nulls first, ties keep their order
      {"Activo DESC, Codigo DESC", {"C1", "B1", "A1", "b2", "a2", "C2"}},
      {"Nombre", {"C2", "B1", "C1", "A1", "b2", "a2"}},
      {"Fecha", {"b2", "C1", "A1", "C2", "a2", "B1"}},
      {"", {"A1", "a2", "B1", "b2", "C1", "C2"}},
  };
  for (const auto& c : cases) {
    rs->setSort(QString::fromLatin1(c.sort));
    EXPECT_EQ(column(*rs, "Codigo"), c.codes) << c.sort;
    // A new sort puts the cursor on the first row.
    EXPECT_EQ(rs->absolutePosition(), 1);
  }
  rs->setFilter(QStringLiteral("Activo = -1"));
  rs->setSort(QStringLiteral("Codigo DESC"));
  EXPECT_EQ(column(*rs, "Codigo"), (QStringList{"C1", "B1", "A1"})) << "the sort keeps the filter";
  // An unknown field is refused, and the sort in force stays, just as a bad criterion leaves the
  // filter.
  EXPECT_THROW(rs->setSort(QStringLiteral("Nada")), RecordsetError);
  EXPECT_EQ(rs->sort(), QStringLiteral("Codigo DESC"));
}

TEST(RecordsetBookmarks, SurviveFilterAndSortChanges) {
  auto rs = products(kRows);
  rs->setAbsolutePosition(4);  // b2
  const QVariant mark = rs->bookmark();
  // b2 has the highest price, so its position changes from 4 to 6 while the bookmark still names
  // the same row.
  rs->setSort(QStringLiteral("Precio"));
  rs->setBookmark(mark);
  EXPECT_EQ(rs->value(0).toString(), QStringLiteral("b2"));
  rs->setFilter(QStringLiteral("Codigo LIKE 'b*'"));
  rs->setBookmark(mark);
  // The filter shows B1 and b2, still sorted by Precio: B1 has a Null price and comes first, so b2
  // is second.
  EXPECT_EQ(rs->absolutePosition(), 2);
  rs->setFilter(QStringLiteral("Codigo LIKE 'a*'"));
  EXPECT_THROW(rs->setBookmark(mark), RecordsetError) << "a row the filter hides";
  rs->setFilter(QString());
  // The refusal above did not spoil the bookmark: once the row is visible again it works.
  rs->setBookmark(mark);
  EXPECT_EQ(rs->value(0).toString(), QStringLiteral("b2"));
}

TEST(RecordsetClone, SharesRowsButNotCursorFilterOrSort) {
  auto rs = products(kRows);
  rs->setFilter(QStringLiteral("Activo = -1"));
  // Puts the source on C1, the third visible row, so that a clone that shared its cursor would be
  // noticed.
  rs->moveLast();
  auto clone = rs->clone();
  EXPECT_EQ(clone->recordCount(), 6) << "a clone starts without the filter";
  EXPECT_EQ(clone->absolutePosition(), 1);
  clone->setSort(QStringLiteral("Codigo DESC"));
  EXPECT_EQ(rs->value(0).toString(), QStringLiteral("C1"));
  EXPECT_EQ(rs->absolutePosition(), 3);
  // A bookmark taken in one is valid in the other because both stand on the same rows. It takes
  // the clone to C1, and since the source is on C1 too, the new Nombre shows there without a move.
  clone->setBookmark(rs->bookmark());
  clone->setValue(QStringLiteral("Nombre"), QStringLiteral("Clavo"));
  clone->update();
  EXPECT_EQ(rs->value(QStringLiteral("Nombre")).toString(), QStringLiteral("Clavo"));
  clone->addNew();
  clone->setValue(0, QStringLiteral("D1"));
  clone->update();
  EXPECT_EQ(rs->recordCount(), 3) << "a new row does not join a filtered view";
  rs->setFilter(QString());
  // The six rows and D1, which the filter had kept out of the count.
  EXPECT_EQ(rs->recordCount(), 7);
  clone->moveFirst();  // D1, first under the clone's sort? no: added rows stay at the end
  // Clearing the filter left the source on its first row, A1, so that is the row the clone deletes
  // and the source then lacks.
  clone->setBookmark(rs->bookmark());
  clone->deleteRecord();
  EXPECT_EQ(rs->recordCount(), 6);

  // With false the copy takes the stored rows, filter and sort aside. Its first row becomes ZZ
  // while the source still starts with a2.
  auto copy = rs->copy(false);
  copy->moveFirst();
  copy->setValue(0, QStringLiteral("ZZ"));
  copy->update();
  rs->moveFirst();
  EXPECT_EQ(rs->value(0).toString(), QStringLiteral("a2")) << "a deep copy changes nothing in the source";
}

// A deep copy holds what the source shows (or all its rows in stored order),
// whatever the source went through, and each goes its own way afterwards.
TEST(RecordsetCopy, HoldsWhatTheSourceShowsAndGoesItsOwnWay) {
  // The added row has line breaks, both kinds of quote, and a number of 18 digits, more than a
  // double can hold exactly, so a copy that went through double would change it.
  QList<QVariantList> filas = kRows;
  filas << QVariantList{"Z9", QStringLiteral("l\u00EDnea 1\r\nl\u00EDnea 2; -- 'x' \"y\" {X} [X]"),
                        QVariant::fromValue(*zbt::vb::Decimal::parse(QStringLiteral("9999999999999999.99"))),
                        at(9999, 12, 31, 23, 59), true};
  struct Caso {
    // preparar brings a fresh recordset into the state named by que, just before the copy is
    // taken.
    const char* que;
    std::function<void(Recordset&)> preparar;
  };
  const std::vector<Caso> casos{
      {"as read", [](Recordset&) {}},
      {"a text changed after loading",
       [](Recordset& rs) {
         rs.moveFirst();
         rs.setValue(1, QStringLiteral("otra; -- {X}\nl\u00EDnea"));
         rs.update();
       }},
      {"filtered", [](Recordset& rs) { rs.setFilter(QStringLiteral("Activo = -1")); }},
      {"sorted", [](Recordset& rs) { rs.setSort(QStringLiteral("Codigo DESC")); }},
      {"a row deleted, not yet written",
       [](Recordset& rs) {
         rs.setAbsolutePosition(2);
         rs.deleteRecord();
       }},
      {"a row being edited",
       [](Recordset& rs) {
         rs.moveFirst();
         rs.setValue(1, QStringLiteral("editando"));
       }},
  };
  // Reads by position and leaves the cursor alone, which matters in the case that stops in the
  // middle of an edit.
  const auto filasDe = [](Recordset& rs) {
    QList<QVariantList> r;
    for (qint64 p = 0; p < rs.recordCount(); ++p) {
      QVariantList v;
      for (int i = 0; i < rs.fieldCount(); ++i) v << rs.valueAt(p, i);
      r << v;
    }
    return r;
  };
  for (const Caso& c : casos)
    for (const bool visibles : {true, false}) {
      SCOPED_TRACE(std::string(c.que) + (visibles ? ", visible rows" : ", stored rows"));
      // With the batch lock changes stay pending, which the deleted row and the cancelBatch() at
      // the end both need.
      auto rs = products(filas, adLockBatchOptimistic);
      c.preparar(*rs);
      QList<QVariantList> esperadas = filasDe(*rs);
      if (!visibles) {
        // The clone gives all stored rows but not the unfinished edit, which belongs to the source
        // alone. The copy does take it along, so the edited values are laid over row 0, where
        // moveFirst() put the cursor in that case.
        esperadas = filasDe(*rs->clone());  // a clone starts without filter or sort
        if (rs->editMode() != adEditNone)
          for (int i = 0; i < rs->fieldCount(); ++i) esperadas[0][i] = rs->value(i);
      }
      auto copia = rs->copy(visibles);
      EXPECT_EQ(filasDe(*copia), esperadas);

      copia->moveFirst();
      copia->setValue(0, QStringLiteral("COPIA"));
      copia->update();
      // The source is changed through another clone, so that rs and its possible edit are left as
      // they are. If the copy shared its rows, FUENTE would turn up in it.
      auto otro = rs->clone();
      otro->moveLast();
      otro->setValue(0, QStringLiteral("FUENTE"));
      otro->update();
      EXPECT_FALSE(filasDe(*rs->clone()).first().contains(QStringLiteral("COPIA"))) << "the source keeps its rows";
      // Cancelling undoes COPIA, so what remains must be the rows as they were copied, without the
      // change made to the source meanwhile.
      copia->cancelBatch();
      EXPECT_EQ(filasDe(*copia), esperadas) << "the copy keeps the rows it took";
    }
}

// The stored bytes of a text agree with its value through sorts, changes
// and edits; fields that hold no text, Nulls and the row being edited answer
// none, so the reader takes the value instead.
TEST(RecordsetTextAt, GivesTheStoredTextOnlyWhereItIsTheValue) {
  auto rs = products(kRows);
  // Descending, the order is C2, C1, b2, B1, a2, A1. C2 had a Null Nombre, so the update below
  // turns a Null into a stored text.
  rs->setSort(QStringLiteral("Codigo DESC"));
  rs->moveFirst();
  rs->setValue(1, QStringLiteral("l\u00EDnea 1\r\nl\u00EDnea 2; -- 'x' {X} [X]"));
  rs->update();
  rs->setAbsolutePosition(2);
  // No update() follows, so C1 is still being edited while the loop runs.
  rs->setValue(1, QStringLiteral("a medio editar"));
  for (qint64 p = 0; p < rs->recordCount(); ++p)
    for (int i = 0; i < rs->fieldCount(); ++i) {
      SCOPED_TRACE(QStringLiteral("row %1 field %2").arg(p).arg(i).toStdString());
      const QVariant v = rs->valueAt(p, i);
      const auto t = rs->textAt(p, i);
      // Position 2 is p = 1 here. The whole row under edit gives no stored text, not even for
      // Codigo, which was not touched. Fields 0 and 1 are the text ones.
      const bool esTexto = i <= 1 && v.isValid() && p != 1;
      ASSERT_EQ(t.has_value(), esTexto);
      if (esTexto) EXPECT_EQ(QString::fromUtf8(*t), v.toString());
    }
  EXPECT_EQ(QString::fromUtf8(*rs->textAt(0, 1)), QStringLiteral("l\u00EDnea 1\r\nl\u00EDnea 2; -- 'x' {X} [X]"));
  // A row past the end is an error, unlike a field without text, which gives an empty optional.
  EXPECT_THROW(rs->textAt(rs->recordCount(), 0), RecordsetError);
}

TEST(RecordsetFilter, QuotedTextAndBracketedNames) {
  auto rs = Recordset::create();
  rs->appendField(QStringLiteral("Nombre Completo"), adVarChar, 40);
  rs->open();
  RowAppender a(*rs);
  for (const char* n : {"O'Brien", "Obrien", "D'Angelo"}) a.addRow({QString::fromLatin1(n)});
  a.finish();
  // Inside quotes a doubled apostrophe stands for one, so '*''*' asks for an apostrophe anywhere.
  // Brackets and backticks both allow the space in the name. 'obrien' equals Obrien whatever the
  // case, but not O'Brien, so <> drops just that one row.
  const struct { const char* criteria; QStringList rows; } cases[] = {
      {"[Nombre Completo] = 'O''Brien'", {"O'Brien"}},
      {"[Nombre Completo] LIKE '*''*'", {"O'Brien", "D'Angelo"}},
      {"`Nombre Completo` <> 'obrien'", {"O'Brien", "D'Angelo"}},
  };
  for (const auto& c : cases) {
    rs->setFilter(QString::fromLatin1(c.criteria));
    EXPECT_EQ(column(*rs, "Nombre Completo"), c.rows) << c.criteria;
  }
  rs->setFilter(QString());
  rs->setSort(QStringLiteral("[Nombre Completo] DESC"));
  // The apostrophe sorts before letters, so going down Obrien comes ahead of O'Brien.
  EXPECT_EQ(column(*rs, "Nombre Completo"), (QStringList{"Obrien", "O'Brien", "D'Angelo"}));
}
