// The item model in a table view (offscreen): it shows the recordset,
// follows its moves, moves it when the view's current row changes, and
// writes edits through the recordset.
#include <gtest/gtest.h>

#include <QTableView>

#include "RecordsetFixtures.h"
#include "platform/recordset/RecordsetModel.h"

using namespace zbt::recordset;
using namespace zbt::recordset::test;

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
  view.setCurrentIndex(model.index(1, 0));
  EXPECT_EQ(rs->absolutePosition(), 2);

  EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("Uno bis")));
  EXPECT_EQ(rs->absolutePosition(), 1);
  EXPECT_EQ(rs->value(1).toString(), QStringLiteral("Uno bis"));
  EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("caro"))) << "not a number";
  EXPECT_DOUBLE_EQ(rs->value(2).toDouble(), 1);

  rs->setFilter(QStringLiteral("Activo = -1"));
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(view.model()->index(1, 0).data().toString(), QStringLiteral("C"));
  rs->addNew();
  rs->setValue(0, QStringLiteral("D"));
  rs->update();
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(view.currentIndex().row(), 2);
  rs->deleteRecord();
  EXPECT_EQ(model.rowCount(), 2);

  RecordsetModel readOnly(products({}, adLockReadOnly), true);
  EXPECT_FALSE(readOnly.flags(readOnly.index(0, 0)) & Qt::ItemIsEditable);
}
