// Copies of recordsets: batches reported through FetchOk, the structure
// with the current row, whole copies and the Jet conversion.
#include <gtest/gtest.h>

#include <QDateTime>

#include "ScriptedDialogs.h"
#include "ZerbatSQL/data/cRsTmp.h"

using namespace zbt::recordset;

namespace {

// Builds an open recordset with Ids from 1 to rows. Nota is Null in odd rows and "par" in even
// ones, so two neighbouring rows cover both cases. Valor has three decimals, which would expose
// rounding to two.
RecordsetPtr source(int rows) {
  auto rs = Recordset::create();
  rs->appendField(QStringLiteral("Id"), adInteger);
  rs->appendField(QStringLiteral("Valor"), adNumeric, 19, adFldMayBeNull, 18, 3);
  rs->appendField(QStringLiteral("Real"), adDouble);
  rs->appendField(QStringLiteral("Nota"), adVarChar, 40);
  rs->open();
  RowAppender a(*rs);
  for (int i = 1; i <= rows; ++i) a.addRow({i, 12.567, 905.5, i % 2 ? QVariant() : QVariant(QStringLiteral("par"))});
  a.finish();
  return rs;
}

// Records each FetchOk as batch, completion and row count while run executes. The count is read
// inside the slot because the copy keeps growing between reports. The slot refers to the local
// list, so a cRsTmp passed here should not emit again after the return.
QStringList fetches(cRsTmp& tmp, const std::function<void()>& run) {
  QStringList seen;
  QObject::connect(&tmp, &cRsTmp::FetchOk, [&](short& lote, bool& completo, RecordsetPtr& rs) {
    seen << QStringLiteral("%1,%2,%3").arg(lote).arg(completo ? "T" : "F").arg(rs->recordCount());
  });
  run();
  return seen;
}

}  // namespace

TEST(cRsTmp, CrearRsTMPReportsBatchesOfFifty) {
  // With 120 rows the reports come at 50 and 100, and the closing one repeats batch number 2. With
  // exactly 100 the last full batch is itself the closing report, still numbered 1. Mode 1 copies
  // a single row, and reports nothing when the source is empty.
  const struct { int rows; int regInc; QStringList expected; } cases[] = {
      {120, 2, {"1,F,50", "2,F,100", "2,T,120"}},
      {100, 2, {"1,F,50", "1,T,100"}},
      {30, 2, {"0,T,30"}},
      {0, 0, {"0,T,0"}},
      {0, 1, {}},
      {30, 1, {"0,T,1"}},
  };
  for (const auto& c : cases) {
    cRsTmp tmp;
    tmp.setRsOrigen(source(c.rows));
    EXPECT_EQ(fetches(tmp, [&] { tmp.CrearRsTMP(c.regInc); }), c.expected) << c.rows << " rows, " << c.regInc;
    ASSERT_TRUE(tmp.rstmp);
    EXPECT_EQ(tmp.rstmp->fields().last().name, QStringLiteral("cState"));
  }
}

TEST(cRsTmp, CrearRsTMPCopiesValuesAndMarksRows) {
  cRsTmp tmp;
  auto src = source(3);
  src->moveLast();
  tmp.setRsOrigen(src);
  // Moves the clone held by tmp; src stays on row 3, as the last check confirms. Copying from row
  // 2 to the end gives rows 2 and 3.
  tmp.RsOrigen()->setAbsolutePosition(2);
  tmp.CrearRsTMP(3);  // from the source's current row to its end
  RecordsetPtr copy = tmp.rstmp;
  ASSERT_EQ(copy->recordCount(), 2);
  EXPECT_EQ(copy->fields()[1].type, adDouble) << "numeric fields become double";
  EXPECT_EQ(copy->value(0).toInt(), 2);
  EXPECT_DOUBLE_EQ(copy->value(1).toDouble(), 12.567);
  EXPECT_DOUBLE_EQ(copy->value(2).toDouble(), 905.5);
  EXPECT_EQ(copy->value(3).toString(), QStringLiteral("par"));
  EXPECT_EQ(copy->value(QStringLiteral("cState")).toString(), QStringLiteral("0"));
  copy->moveNext();
  EXPECT_FALSE(copy->value(3).isValid()) << "a Null stays empty";
  EXPECT_EQ(src->absolutePosition(), 3) << "the source given is cloned, not moved";
}

TEST(cRsTmp, CrearRsTMPWithoutSourceFails) {
  cRsTmp tmp;
  // Before a source is set, RsOrigen already answers a closed recordset and not null, so its state
  // can be asked; copying from it throws.
  EXPECT_EQ(tmp.RsOrigen()->state(), adStateClosed);
  EXPECT_THROW(tmp.CrearRsTMP(2), RecordsetError);
}

TEST(cRsTmp, CloneFieldStructureAndAddRegistro) {
  cRsTmp tmp;
  auto src = source(2);
  // The second argument asks for the current row too, hence one record. Unlike CrearRsTMP, this
  // copy keeps the numeric type and its scale.
  auto copy = tmp.CloneFieldStructure(src, true);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy, tmp.rstmp);
  EXPECT_EQ(copy->fields()[1].type, adNumeric);
  EXPECT_EQ(copy->fields()[1].numericScale, 3);
  ASSERT_EQ(copy->recordCount(), 1);
  EXPECT_DOUBLE_EQ(copy->value(1).toDouble(), 12.567) << "the exact value, not one rounded to two decimals";
  // The copy already has its row, so mode 0 adds nothing. Mode 2 below does begin a new row, which
  // is still pending, as the edit mode shows.
  tmp.AddRegistro(0);
  EXPECT_EQ(copy->recordCount(), 1) << "only into an empty copy";
  tmp.AddRegistro(2);
  EXPECT_EQ(copy->editMode(), adEditAdd);
  src->moveLast();
  // One step beyond the last row leaves no current record to copy.
  src->moveNext();
  auto empty = tmp.CloneFieldStructure(src, true);
  EXPECT_EQ(empty->recordCount(), 0) << "a source past its end gives the structure only";
}

TEST(cRsTmp, CloneIsAWholeIndependentCopy) {
  cRsTmp tmp;
  auto src = source(5);
  auto copy = tmp.Clone(src, adLockPessimistic);
  ASSERT_EQ(copy->recordCount(), 5);
  EXPECT_EQ(copy->cursorType(), adOpenDynamic);
  EXPECT_EQ(copy->lockType(), adLockPessimistic);
  // The edit is made in the copy and the source must still read 1, which shows that they share no
  // rows.
  copy->setValue(0, 99);
  copy->update();
  EXPECT_EQ(src->value(0).toInt(), 1);
  src->close();
  // A closed source gives a closed recordset, not a null pointer or an error.
  EXPECT_EQ(tmp.Clone(src, adLockOptimistic)->state(), adStateClosed);
}

namespace {

// Three rows served from a counter, with one field for each type code under test. Code 12, used by
// Memo, is the one the conversion does not expect.
class FakeDao : public DaoRecordset {
 public:
  QVector<Field> fields() const override {
    return {{"Activo", 1, 1}, {"Cantidad", 4, 4}, {"Precio", 5, 8}, {"Fecha", 8, 8}, {"Nombre", 10, 50}, {"Memo", 12, 0}};
  }
  qint64 recordCount() const override { return 3; }
  bool eof() const override { return at_ >= 3; }
  void moveFirst() override { at_ = 0; }
  void moveNext() override { ++at_; }
  // Builds the row from the position: at 0 it gives Cantidad 1, the first of January and "n0". The
  // order of the values must follow fields().
  QVariant value(int f) const override {
    const QVariantList row = {true, at_ + 1, 2.5, QDateTime(QDate(2025, 1, at_ + 1), QTime(0, 0)),
                              QStringLiteral("n%1").arg(at_), QStringLiteral("memo")};
    return row.at(f);
  }

 private:
  int at_ = 0;
};

}  // namespace

TEST(cRsTmp, DaoToAdoMapsTypesAndHandsTheCopyThroughFetchOk) {
  // Queued before the conversion, which tells the user about the type of Memo and then goes on,
  // copying it as text.
  zbt::test::scriptedDialogs().answer(zbt::ui::Answer::Ok, QStringLiteral("<< Memo >>  Es de un tipo inesperado << 12 >>"));
  cRsTmp tmp;
  FakeDao dao;
  RecordsetPtr handed;
  // The finished copy arrives through the closing report, while the return value is null even on
  // success. Keeping the shared pointer lets the checks below use it after the call.
  QObject::connect(&tmp, &cRsTmp::FetchOk, [&](short&, bool& done, RecordsetPtr& rs) {
    if (done) handed = rs;
  });
  EXPECT_EQ(tmp.DAO_TO_ADO(&dao, 2), nullptr);
  ASSERT_TRUE(handed);
  QList<int> types;
  for (const FieldInfo& f : handed->fields()) types << f.type;
  // The seventh type belongs to cState, which is added after the six source fields.
  EXPECT_EQ(types, (QList<int>{adTinyInt, adInteger, adNumeric, adDBTimeStamp, adVarChar, adVarChar, adVarChar}));
  EXPECT_EQ(handed->recordCount(), 3);
  // A true value is stored as -1 in the small integer field, not as 1.
  EXPECT_EQ(handed->value(QStringLiteral("Activo")).toInt(), -1);
  EXPECT_EQ(handed->value(QStringLiteral("cState")).toString(), QStringLiteral("0"));
  EXPECT_EQ(tmp.DAO_TO_ADO(nullptr, 2), nullptr);
}
