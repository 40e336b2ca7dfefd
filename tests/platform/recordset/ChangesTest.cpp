// AddNew / Update / Delete / Cancel, immediate and in batch, through a
// writer that records what it is asked to write and can refuse a row.
#include <gtest/gtest.h>

#include "RecordsetFixtures.h"
#include "platform/vb/Currency.h"

using namespace zbt::recordset;
using namespace zbt::recordset::test;

namespace {

// Drives edits through a recordset and checks what reaches its RecordWriter and what stays in the
// rows. The writer turns each call into a line of text, so a test can compare the exact order of
// begin, row and end calls. With an immediate lock type, each saved row gets a begin and end of
// its own; with the batch lock type, saved rows wait in the recordset until updateBatch sends them
// inside one pair. Refusals start in write, travel back through WriteError and surface as
// RecordsetError.
struct RecordingWriter : RecordWriter {
  QStringList log;
  QString refuseCode;  // a row whose Codigo is this is refused
  // Makes endBatch return false after a refused row, which tells the recordset that rows already
  // accepted were undone as well.
  bool undoOnFailure = false;
  int nextId = 100;

  bool beginBatch(const FieldList&, WriteError&) override {
    log << QStringLiteral("begin");
    return true;
  }
  // The refusal test comes before the logging, so a refused row leaves no line of its own in the
  // log.
  bool write(RowWrite& row, WriteError& error) override {
    // A deleted row goes by its original values, the others by their new ones; that is why
    // changing A to Z triggers a refuseCode of Z.
    const QVariantList& v = row.kind == RowWrite::Kind::Delete ? row.original : row.values;
    if (!refuseCode.isEmpty() && v.at(0).toString() == refuseCode) {
      error = {errWriteRefused, QStringLiteral("Duplicate entry")};
      return false;
    }
    // The order has to follow RowWrite::Kind, whose number picks the word.
    static const char* kinds[] = {"insert", "update", "delete"};
    QString line = QString::fromLatin1(kinds[int(row.kind)]) + u' ' + v.at(0).toString();
    // Changing A to A2 logs "update A2 was A Codigo": new code, old code, then the fields flagged
    // in changed, which runs parallel to fields.
    if (row.kind == RowWrite::Kind::Update) {
      line += QStringLiteral(" was ") + row.original.at(0).toString();
      for (int i = 0; i < row.changed.size(); ++i)
        if (row.changed[i]) line += u' ' + row.fields->at(i).name;
    }
    // Acts like a value generated by the database. It is written into the row itself, which is how
    // the recordset gets it back after the save.
    if (row.kind == RowWrite::Kind::Insert && !row.values.at(1).isValid()) row.values[1] = QString::number(nextId++);
    log << line;
    return true;
  }
  // A refused row alone does not make this return false; without undoOnFailure the rows accepted
  // so far count as written.
  bool endBatch(bool allWritten, WriteError&) override {
    log << (allWritten ? QStringLiteral("end") : QStringLiteral("end failed"));
    return allWritten || !undoOnFailure;
  }
};

// The writer is attached after the rows are loaded, so the log starts empty. It may be null, and
// edits and deletes then change only the recordset.
RecordsetPtr threeRows(int lockType, std::shared_ptr<RecordingWriter> w) {
  auto rs = products({{"A", "Uno", 1.5, at(2025, 1, 1), true},
                      {"B", "Dos", 2.5, at(2025, 1, 2), false},
                      {"C", "Tres", 3.5, QVariant(), true}},
                     lockType);
  rs->setWriter(w);
  return rs;
}

}  // namespace

TEST(RecordsetChanges, ImmediateWritesEachRowAsItIsSaved) {
  auto w = std::make_shared<RecordingWriter>();
  auto rs = threeRows(adLockOptimistic, w);
  rs->setValue(QStringLiteral("Nombre"), QStringLiteral("Uno bis"));
  EXPECT_EQ(rs->editMode(), adEditInProgress);
  rs->moveNext();  // leaving the row saves it, as ADO does
  rs->addNew();
  rs->setValue(0, QStringLiteral("D"));
  rs->update();
  EXPECT_EQ(rs->value(1).toString(), QStringLiteral("100")) << "the value the writer made is kept";
  rs->moveFirst();
  rs->deleteRecord();
  // Three saves give three begin/end pairs. The delete is written at once, with no update call.
  EXPECT_EQ(w->log, (QStringList{"begin", "update A was A Nombre", "end", "begin", "insert D", "end", "begin",
                                 "delete A", "end"}));
  EXPECT_EQ(column(*rs, "Codigo"), (QStringList{"B", "C", "D"}));
}

// cancelUpdate undoes two different things: for an edit it puts the old values back, for a new row
// it removes the row.
TEST(RecordsetChanges, CancelsLeaveRowsAsTheyWere) {
  auto w = std::make_shared<RecordingWriter>();
  auto rs = threeRows(adLockOptimistic, w);
  // Starting from the second row lets the last check tell a return to the earlier row from a fall
  // back to the first one.
  rs->moveNext();
  rs->setValue(QStringLiteral("Precio"), 9);
  rs->cancelUpdate();
  EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("Precio")).toDouble(), 2.5);
  rs->addNew();
  rs->setValue(0, QStringLiteral("X"));
  // The new row counts before it is saved.
  EXPECT_EQ(rs->recordCount(), 4);
  rs->cancelUpdate();
  EXPECT_EQ(rs->recordCount(), 3);
  EXPECT_EQ(rs->value(0).toString(), QStringLiteral("B")) << "back on the row current before AddNew";
  EXPECT_TRUE(w->log.isEmpty());
}

TEST(RecordsetChanges, RefusedRowRaisesAndStaysInEdit) {
  auto w = std::make_shared<RecordingWriter>();
  w->refuseCode = QStringLiteral("Z");
  auto rs = threeRows(adLockOptimistic, w);
  rs->setValue(0, QStringLiteral("Z"));
  try {
    rs->update();
    FAIL();
  } catch (const RecordsetError& e) {
    EXPECT_EQ(e.number(), errWriteRefused);
  }
  // The edit stays open with its refused value, so the caller can correct it and save again, or
  // cancel as here.
  EXPECT_EQ(rs->editMode(), adEditInProgress);
  rs->cancelUpdate();
  EXPECT_EQ(rs->value(0).toString(), QStringLiteral("A"));
}

TEST(RecordsetChanges, BatchKeepsChangesUntilUpdateBatch) {
  auto w = std::make_shared<RecordingWriter>();
  auto rs = threeRows(adLockBatchOptimistic, w);
  rs->setValue(0, QStringLiteral("A2"));
  rs->update();
  rs->moveNext();
  rs->deleteRecord();
  rs->addNew();
  rs->setValue(0, QStringLiteral("E"));
  rs->update();
  EXPECT_TRUE(w->log.isEmpty());
  rs->setFilter(adFilterPendingRecords);
  // The deleted B is pending too, but this filter lists just the changed and the added row.
  EXPECT_EQ(column(*rs, "Codigo"), (QStringList{"A2", "E"}));
  rs->setFilter(adFilterNone);
  rs->updateBatch();
  // One begin/end pair covers all three rows, and the delete is sent although B was no longer
  // visible.
  EXPECT_EQ(w->log, (QStringList{"begin", "update A2 was A Codigo", "delete B", "insert E", "end"}));
  rs->setFilter(adFilterPendingRecords);
  EXPECT_EQ(rs->recordCount(), 0);
}

TEST(RecordsetChanges, CancelBatchRestoresEverything) {
  auto rs = threeRows(adLockBatchOptimistic, std::make_shared<RecordingWriter>());
  rs->setValue(0, QStringLiteral("A2"));
  // Leaving the row ends the edit of A, so A2 is a pending change by the time the batch is
  // cancelled.
  rs->moveNext();
  rs->deleteRecord();
  rs->addNew();
  rs->setValue(0, QStringLiteral("E"));
  rs->update();
  rs->cancelBatch();
  // B comes back in its old place, and E, which existed only in the batch, is gone.
  EXPECT_EQ(column(*rs, "Codigo"), (QStringList{"A", "B", "C"}));
}

TEST(RecordsetChanges, FailedBatchUndoneByTheWriterLeavesAllPending) {
  auto w = std::make_shared<RecordingWriter>();
  w->refuseCode = QStringLiteral("C2");
  w->undoOnFailure = true;
  auto rs = threeRows(adLockBatchOptimistic, w);
  rs->setValue(0, QStringLiteral("A2"));
  rs->moveLast();
  rs->setValue(0, QStringLiteral("C2"));
  // The edit to C2 is still open here, and updateBatch has to take it in. A2 is accepted and C2
  // refused; since endBatch then returns false, A2 must stay pending along with it.
  EXPECT_THROW(rs->updateBatch(), RecordsetError);
  rs->setFilter(adFilterPendingRecords);
  EXPECT_EQ(column(*rs, "Codigo"), (QStringList{"A2", "C2"}));
  // The same pending rows can be sent again without repeating the edits.
  w->refuseCode.clear();
  rs->updateBatch();
  rs->setFilter(adFilterPendingRecords);
  EXPECT_EQ(rs->recordCount(), 0);
}

TEST(RecordsetChanges, DeleteThenMoveNextReachesTheFollowingRow) {
  auto rs = threeRows(adLockOptimistic, nullptr);
  int seen = 0;
  while (!rs->eof()) {  // the classic "delete every row" loop
    rs->deleteRecord();
    // A delete leaves the cursor on the deleted row, which has no readable values. If it moved on
    // by itself, the moveNext below would skip B.
    EXPECT_FALSE(rs->eof());
    EXPECT_THROW(rs->value(0), RecordsetError);
    rs->moveNext();
    ++seen;
  }
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(rs->recordCount(), 0);
}

TEST(RecordsetChanges, ReadOnlyAndWrongTypesAreRefused) {
  auto ro = threeRows(adLockReadOnly, nullptr);
  try {
    ro->setValue(0, QStringLiteral("x"));
    ADD_FAILURE();
  } catch (const RecordsetError& e) {
    EXPECT_EQ(e.number(), errReadOnly);
  }
  EXPECT_THROW(ro->addNew(), RecordsetError);
  EXPECT_THROW(ro->deleteRecord(), RecordsetError);
  auto rs = threeRows(adLockOptimistic, nullptr);
  // With ok set, stored is the value after conversion to the field's type; otherwise setValue must
  // raise.
  struct Case { const char* field; QVariant value; bool ok; QVariant stored; };
  // The comma groups thousands, and Currency counts ten-thousandths, so "1,234.5" is raw 12345000.
  // Dates are read day first, and 31 February is refused instead of rolling into March.
  const Case cases[] = {
      {"Precio", QStringLiteral("abc"), false, {}},
      {"Precio", QStringLiteral("1,234.5"), true, QVariant::fromValue(zbt::vb::Currency::fromRaw(12345000))},  // exact
      {"Fecha", QStringLiteral("31/12/2025 08:30"), true, at(2025, 12, 31, 8, 30)},
      {"Fecha", QStringLiteral("31/02/2025"), false, {}},
      {"Activo", QStringLiteral("Falso"), true, false},
      {"Activo", -1, true, true},
      {"Nombre", 905.5, true, QStringLiteral("905.5")},
  };
  for (const Case& c : cases) {
    if (c.ok) {
      // No update follows, so the accepted values pile up in one open edit of the first row and
      // are read back from there.
      rs->setValue(QString::fromLatin1(c.field), c.value);
      EXPECT_EQ(rs->value(QString::fromLatin1(c.field)), c.stored) << c.field << " " << c.value.toString().toStdString();
    } else {
      try {
        rs->setValue(QString::fromLatin1(c.field), c.value);
        ADD_FAILURE() << c.field << " took " << c.value.toString().toStdString();
      } catch (const zbt::vb::VbError& e) {  // the language's error handlers catch it too
        EXPECT_EQ(e.number(), errWrongValueType);
      }
    }
  }
}
