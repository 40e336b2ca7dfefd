// Moves, positions, BOF/EOF and bookmarks, at the ends and on empty sets.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "platform/recordset/Recordset.h"

using namespace zbt::recordset;

namespace {

// Checks cursor arithmetic on recordsets whose Id equals the row's position, so a value read back
// proves where the cursor stands. Valid positions run from 1 to the count, with BOF and EOF as
// resting places just outside. Reaching either end is allowed; moving further out raises an error.
RecordsetPtr numbers(int count) {
  auto rs = Recordset::create();
  rs->appendField(QStringLiteral("Id"), adInteger);
  rs->appendField(QStringLiteral("Nombre"), adVarChar, 50);
  rs->open();
  RowAppender a(*rs);
  for (int i = 1; i <= count; ++i) a.addRow({i, QStringLiteral("N%1").arg(i)});
  a.finish();
  return rs;
}

}  // namespace

TEST(RecordsetMoves, EmptySetHasBothEndsAndNoPosition) {
  auto rs = numbers(0);
  EXPECT_EQ(rs->recordCount(), 0);
  EXPECT_TRUE(rs->bof());
  EXPECT_TRUE(rs->eof());
  EXPECT_EQ(rs->absolutePosition(), adPosUnknown);
  // Member pointers let the four moves share one check, as each must fail with the same error.
  for (auto move : {&Recordset::moveFirst, &Recordset::moveLast, &Recordset::moveNext, &Recordset::movePrevious}) {
    try {
      ((*rs).*move)();
      ADD_FAILURE() << "a move on an empty recordset must fail";
    } catch (const RecordsetError& e) {
      EXPECT_EQ(e.number(), errBofEof);
    }
  }
  EXPECT_THROW(rs->value(0), RecordsetError);
}

TEST(RecordsetMoves, WalkingPastBothEnds) {
  auto rs = numbers(3);
  EXPECT_EQ(rs->absolutePosition(), 1);
  EXPECT_FALSE(rs->bof());
  rs->moveLast();
  EXPECT_EQ(rs->value(0).toInt(), 3);
  rs->moveNext();
  EXPECT_TRUE(rs->eof());
  // With rows present, only one end is true at a time; both together mean an empty set.
  EXPECT_FALSE(rs->bof());
  EXPECT_EQ(rs->absolutePosition(), adPosEOF);
  EXPECT_THROW(rs->moveNext(), RecordsetError);
  // One step back from EOF lands on the last row.
  rs->movePrevious();
  EXPECT_EQ(rs->absolutePosition(), 3);
  rs->moveFirst();
  rs->movePrevious();
  EXPECT_TRUE(rs->bof());
  EXPECT_EQ(rs->absolutePosition(), adPosBOF);
  EXPECT_THROW(rs->movePrevious(), RecordsetError);
  rs->move(2);  // from BOF, two rows on: the second row
  EXPECT_EQ(rs->absolutePosition(), 2);
  // Position 2 minus 5 is far before the start, but the move stops at BOF without an error.
  rs->move(-5);
  EXPECT_TRUE(rs->bof());
  rs->setAbsolutePosition(3);
  EXPECT_EQ(rs->value(QStringLiteral("nombre")).toString(), QStringLiteral("N3"));
  EXPECT_THROW(rs->setAbsolutePosition(4), RecordsetError);
  EXPECT_THROW(rs->setAbsolutePosition(0), RecordsetError);
}

TEST(RecordsetMoves, EveryMoveSignalsOnce) {
  auto rs = numbers(5);
  QSignalSpy spy(rs.get(), &Recordset::moveComplete);
  rs->moveNext();
  rs->moveLast();
  rs->setAbsolutePosition(2);
  // Going to the bookmark of the current row changes nothing, yet still signals.
  rs->setBookmark(rs->bookmark());
  EXPECT_EQ(spy.count(), 4);
}

TEST(RecordsetMoves, ClosedRecordsetRaisesTheClosedError) {
  auto rs = numbers(2);
  rs->close();
  EXPECT_EQ(rs->state(), adStateClosed);
  try {
    rs->moveFirst();
    FAIL();
  } catch (const RecordsetError& e) {
    // Being closed is reported with its own number, not as the BOF/EOF error of an empty set.
    EXPECT_EQ(e.number(), errClosed);
  }
}
