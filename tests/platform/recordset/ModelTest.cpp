// The item model in a table view (offscreen): it shows the recordset,
// follows its moves, moves it when the view's current row changes, and
// writes edits through the recordset.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSortFilterProxyModel>
#include <QTableView>

#include "RecordsetFixtures.h"
#include "platform/recordset/RecordsetModel.h"
#include "platform/recordset/RowRange.h"

using namespace zbt::recordset;
using namespace zbt::recordset::test;

// Checks that RecordsetModel, the views on top of it and the recordset's cursor agree after every
// kind of change, and that eachRow visits the visible rows. Changes made on the recordset reach
// the views through the model, while view selections and setData go the other way and move the
// cursor. followCursor needs the view's selection model, so it comes after setModel. Filters,
// unsaved rows, deletes, requery and close all have to show up in the row counts.
TEST(RecordsetModel, TableViewFollowsTheCursorBothWays) {
  auto rs = products({{"A", "Uno", 1, QVariant(), true}, {"B", "Dos", 2, QVariant(), false}, {"C", "Tres", 3, QVariant(), true}});
  RecordsetModel model(rs, true);
  QTableView view;
  view.setModel(&model);
  model.followCursor(view.selectionModel());
  view.show();
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
  EXPECT_EQ(model.index(2, 1).data().toString(), QStringLiteral("Tres"));
  EXPECT_FALSE(model.index(0, 3).data().isValid()) << "Null shows as no value";

  rs->moveLast();
  EXPECT_EQ(view.currentIndex().row(), 2);
  // Now the other direction: choosing a row in the view moves the recordset, whose positions count
  // from 1.
  view.setCurrentIndex(model.index(1, 0));
  EXPECT_EQ(rs->absolutePosition(), 2);

  // Editing a cell of another row first makes that row current, because values are written through
  // the cursor.
  EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("Uno bis")));
  EXPECT_EQ(rs->absolutePosition(), 1);
  EXPECT_EQ(rs->value(1).toString(), QStringLiteral("Uno bis"));
  // The conversion error becomes a false result, and the old price stays.
  EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("caro"))) << "not a number";
  EXPECT_DOUBLE_EQ(rs->value(2).toDouble(), 1);

  rs->setFilter(QStringLiteral("Activo = -1"));
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(view.model()->index(1, 0).data().toString(), QStringLiteral("C"));
  rs->addNew();
  rs->setValue(0, QStringLiteral("D"));
  // D has no Activo value, yet once saved it stays visible under the filter and is the current
  // row.
  rs->update();
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(view.currentIndex().row(), 2);
  rs->deleteRecord();
  EXPECT_EQ(model.rowCount(), 2);

  RecordsetModel readOnly(products({}, adLockReadOnly), true);
  EXPECT_FALSE(readOnly.flags(readOnly.index(0, 0)) & Qt::ItemIsEditable);
}

// A grid shows the recordset through a sorting proxy; the model checker
// (fatal on the first inconsistency) watches both models while the
// recordset gains, loses and re-reads rows, and the proxy's selection keeps
// pointing at the same record.
TEST(RecordsetModel, AProxyOverTheModelStaysConsistentThroughEveryChange) {
  auto rs = products({{"A", "Uno", 1, QVariant(), true}, {"B", "Dos", 2, QVariant(), false},
                      {"C", "Tres", 3, QVariant(), true}, {"D", "Cuatro", 4, QVariant(), false}});
  int lecturas = 0;
  // Supplies the rows for requery. The old ones have to be cleared first, or the new ones would be
  // added behind them.
  rs->setRequeryHandler([&](Recordset& r) {
    ++lecturas;
    r.resetRows();
    RowAppender a(r);
    a.addRow({"R1", "Leido", 10, QVariant(), true});
    a.addRow({"R2", "Otra vez; -- [B] {B}", 20, QVariant(), false});
  });
  RecordsetModel model(rs, true);
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(&model);
  proxy.sort(1, Qt::DescendingOrder);
  QAbstractItemModelTester fuente(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester sobre(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QTableView view;
  view.setModel(&proxy);
  view.show();
  // value(0) gives an invalid index when nothing is selected, so the result is then an empty text.
  const auto elegido = [&] { return view.selectionModel()->selectedRows(0).value(0).data().toString(); };
  const auto codigos = [&] {
    QStringList out;
    for (int r = 0; r < proxy.rowCount(); ++r) out << proxy.index(r, 0).data().toString();
    return out;
  };
  // Descending by Nombre: Uno, Tres, Dos, Cuatro.
  EXPECT_EQ(codigos(), (QStringList{"A", "C", "B", "D"}));
  // Row 1 of the proxy is C, which is row 2 of the model, so a mix-up of the two numberings would
  // show.
  view.selectRow(1);
  ASSERT_EQ(elegido(), QStringLiteral("C"));

  rs->addNew();  // a new row before it is saved, then saved
  EXPECT_EQ(proxy.rowCount(), 5);
  rs->setValue(0, QStringLiteral("E"));
  rs->setValue(1, QStringLiteral("Zeta"));
  rs->setValue(4, true);
  rs->update();
  // Zeta sorts to the top and pushes C from row 1 to row 2; the selection has to move along with
  // it.
  EXPECT_EQ(codigos(), (QStringList{"E", "A", "C", "B", "D"}));
  EXPECT_EQ(elegido(), QStringLiteral("C"));

  // First means first in the recordset, which is A, even though the proxy shows E at the top.
  rs->moveFirst();  // A goes away from under the selection's feet
  rs->deleteRecord();
  EXPECT_EQ(codigos(), (QStringList{"E", "C", "B", "D"}));
  EXPECT_EQ(elegido(), QStringLiteral("C"));
  rs->addNew();
  // The cancelled row must leave the model as well, or the proxy would still count five.
  rs->cancelUpdate();
  EXPECT_EQ(proxy.rowCount(), 4);

  rs->setFilter(QStringLiteral("Activo = -1"));
  EXPECT_EQ(codigos(), (QStringList{"E", "C"}));
  EXPECT_THROW(rs->setSort(QStringLiteral("NoExiste")), RecordsetError);
  EXPECT_EQ(codigos(), (QStringList{"E", "C"})) << "a refused sort leaves the rows as they were";
  rs->setFilter(QString());
  EXPECT_EQ(proxy.rowCount(), 4);

  rs->requery();
  EXPECT_EQ(lecturas, 1);
  // "Otra vez" sorts above "Leido", so R2 comes first: the proxy keeps its order across the
  // reload.
  EXPECT_EQ(codigos(), (QStringList{"R2", "R1"}));
  EXPECT_EQ(proxy.index(0, 1).data().toString(), QStringLiteral("Otra vez; -- [B] {B}"));

  rs->close();
  EXPECT_EQ(proxy.rowCount(), 0);
  // Closing takes the columns away too, not just the rows.
  EXPECT_EQ(proxy.columnCount(), 0);
}

TEST(RowRange, WalksEveryVisibleRowAndNothingOfAnEmptyRecordset) {
  // The last case has a row but a filter that hides it, which must walk like an empty recordset.
  struct Caso {
    QList<QVariantList> filas;
    QString filtro;
    QStringList vistos;
  } casos[] = {
      {{}, {}, {}},
      {{{"A", "Uno", 1, QVariant(), true}}, {}, {"A"}},
      {{{"A", "Uno", 1, QVariant(), true}, {"B", "Dos", 2, QVariant(), false}, {"C", "Tres", 3, QVariant(), true}},
       QStringLiteral("Activo = -1"), {"A", "C"}},
      {{{"A", "Uno", 1, QVariant(), true}}, QStringLiteral("Activo = 0"), {}},
  };
  for (const Caso& c : casos) {
    auto rs = products(c.filas);
    if (!c.filtro.isEmpty()) rs->setFilter(c.filtro);
    QStringList vistos;
    // The loop variable is a Recordset, read at the row the walk has reached.
    for (Recordset& fila : eachRow(*rs)) vistos << fila.value(0).toString();
    EXPECT_EQ(vistos, c.vistos) << c.filtro.toStdString();
    // A finished walk leaves the cursor at EOF, so a second one would need a move back first.
    EXPECT_TRUE(rs->eof() || rs->recordCount() == 0);
  }
  Recordset cerrado;
  // A recordset that was not opened raises an error instead of passing for an empty one.
  EXPECT_THROW(for (Recordset& fila : eachRow(cerrado)) (void)fila, RecordsetError);
}
