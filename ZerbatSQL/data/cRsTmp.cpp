/*
 * Builds in-memory copies of recordsets. CrearRsTMP and DAO_TO_ADO lay out a new rstmp, add a
 * state column and wrap their source in a RowSource, so that copyRows runs one loop for both and
 * reports through FetchOk. CloneFieldStructure instead keeps the exact field types and leaves the
 * single row to AddRegistro, which matches fields by name. The source is shared state: an open one
 * must be set before CrearRsTMP, which raises an error otherwise.
 */
#include "ZerbatSQL/data/cRsTmp.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <functional>

#include "platform/recordset/Persistence.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/StatusBar.h"

using namespace zbt::recordset;

// What the copy loop needs of its source, a recordset or a Jet recordset.
struct cRsTmp::RowSource {
  std::function<bool()> hasRows;
  std::function<void()> moveFirst;
  std::function<bool()> eof;
  std::function<void()> moveNext;
  std::function<QVariant(int)> value;
  std::function<qint64()> position;  // absolute position, negative past the end
  std::function<void()> onRowAdded = [] {};
};

namespace {

// Must be appended last, because copyRows takes the last column as the state and those before it
// as the source's fields.
void appendCStateField(Recordset& rs) { rs.appendField(QStringLiteral("cState"), adVarChar, 1); }

}  // namespace

cRsTmp::RecordsetPtr cRsTmp::AbirRS(const QString&) { return nullptr; }

cRsTmp::RecordsetPtr cRsTmp::Clone(const RecordsetPtr& oRS, int LockType) {
  try {
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    saveRecordset(*oRS, stream);
    // Saving leaves the buffer at its end, so it is rewound before the copy is read back.
    stream.seek(0);
    RecordsetPtr copy = openRecordset(stream);
    copy->setCursorType(adOpenDynamic);
    copy->setLockType(LockType);
    return copy;
  } catch (const RecordsetError&) {
    // The caller gets a closed recordset rather than a null pointer, so failure shows in isOpen.
    return Recordset::create();
  }
}

cRsTmp::RecordsetPtr cRsTmp::RsOrigen() {
  if (!origen_) origen_ = Recordset::create();
  return origen_;
}

void cRsTmp::setRsOrigen(const RecordsetPtr& rs) { origen_ = rs ? rs->clone() : nullptr; }

void cRsTmp::raiseFetch(bool completo) {
  // FetchOk passes references, so these locals keep a handler from changing the object's own batch
  // number or pointer; the recordset behind the pointer is still the same one.
  short lote = IdxLote;
  bool done = completo;
  RecordsetPtr copy = rstmp;
  emit FetchOk(lote, done, copy);
}

void cRsTmp::copyRows(RowSource& src, int RegInc) {
  if (RegInc != 0) {
    // An empty source leaves here, before the closing raiseFetch, so FetchOk is not emitted;
    // RegInc 0 does emit it.
    if (!src.hasRows()) return;
    if (RegInc == 2) src.moveFirst();
    // Leaves out the trailing state column: a source of 5 fields makes an rstmp of 6, and the loop
    // copies fields 0 to 4.
    const int fields = rstmp->fieldCount() - 1;
    do {
      rstmp->addNew();
      src.onRowAdded();
      QCoreApplication::processEvents();  // the windows stay responsive during long copies
      for (int i = 0; i < fields; ++i) {
        const QVariant v = src.value(i);
        // DaoRecordset gives Null as an invalid value; it is skipped and the field keeps what
        // addNew left in it.
        if (v.isValid()) rstmp->setValue(i, v);
      }
      rstmp->setValue(fields, QStringLiteral("0"));
      rstmp->update();
      src.moveNext();
      // The position is read after moving on, so one less is the row just copied: after row 50 it
      // is 51, TotalCar is 50 and batch 1 is announced. Past the end the position is negative, so
      // the last rows are announced only by the closing raiseFetch.
      TotalCar = src.position() - 1;
      if (TotalCar % RegLote == 0 && TotalCar > 0) {
        IdxLote = short(TotalCar / RegLote);
        raiseFetch(false);
      }
    } while (RegInc != 1 && !src.eof());
    rstmp->moveFirst();
  }
  raiseFetch(true);
}

void cRsTmp::CrearRsTMP(int RegInc) {
  RecordsetPtr src = RsOrigen();
  rstmp = Recordset::create();
  if (!src->isOpen()) raiseClosed();
  // Numeric columns are laid out as doubles, without precision or scale.
  for (const FieldInfo& f : src->fields())
    rstmp->appendField(f.name, f.type == adNumeric ? adDouble : f.type, f.definedSize);
  appendCStateField(*rstmp);
  rstmp->open();
  RowSource rows{[src] { return src->recordCount() > 0; },
                 [src] { src->moveFirst(); },
                 [src] { return src->eof(); },
                 [src] { src->moveNext(); },
                 [src](int i) { return src->value(i); },
                 [src] { return src->absolutePosition(); }};
  copyRows(rows, RegInc);
}

cRsTmp::RecordsetPtr cRsTmp::CloneFieldStructure(const RecordsetPtr& oRS, bool IncluirRegActual) {
  try {
    rstmp = Recordset::create();
    for (const FieldInfo& f : oRS->fields()) {
      // Precision and scale are passed on for the two exact types; the others get 0.
      const bool exact = f.type == adDecimal || f.type == adNumeric;
      rstmp->appendField(f.name, f.type, f.definedSize, f.attributes, exact ? f.precision : 0,
                         exact ? f.numericScale : 0);
    }
    rstmp->open();
    // The given recordset itself becomes the source, not a clone as in setRsOrigen, so AddRegistro
    // reads the row it stands on now.
    origen_ = oRS;
    if (!oRS->bof() && !oRS->eof() && IncluirRegActual) AddRegistro(0);
    return rstmp;
  } catch (const RecordsetError&) {
    if (zbt::ui::debugMode()) throw;
    return nullptr;
  }
}

void cRsTmp::AddRegistro(int Origen) {
  if (Origen == 2) {
    rstmp->addNew();
    return;
  }
  if (Origen != 0 && Origen != 1) return;
  // The row is copied only into an empty rstmp, so a second call adds nothing.
  if (rstmp->recordCount() > 0) return;
  RecordsetPtr src = RsOrigen();
  if (src->recordCount() <= 0) return;
  rstmp->addNew();
  for (const FieldInfo& f : src->fields()) {
    const int target = rstmp->fieldIndex(f.name);
    if (target >= 0) rstmp->setValue(target, src->value(f.name));  // exact values, Null as Null
  }
  try {
    rstmp->update();
  } catch (const RecordsetError&) {
  }
}

namespace {

int adoTypeForDao(const DaoRecordset::Field& f) {
  static const QHash<int, int> map = {{1, adTinyInt}, {2, adInteger}, {4, adInteger},
                                      {5, adNumeric}, {8, adDBTimeStamp}, {10, adVarChar}};
  // A type outside the map warns the user once for each field that has it, before any row is
  // copied.
  if (map.contains(f.type)) return map.value(f.type);
  zbt::ui::MessageRequest warning;
  warning.title = QStringLiteral("ZerbatSQL");
  warning.text = QStringLiteral("ADVERTENCIA: El campo   << %1 >>  Es de un tipo inesperado << %2 >> ").arg(f.name).arg(f.type);
  zbt::ui::dialogs().message(warning);
  return adVarChar;  // kept as text: nothing of the value is lost
}

}  // namespace

cRsTmp::RecordsetPtr cRsTmp::DAO_TO_ADO(DaoRecordset* RsDAO, int RegInc) {
  if (!RsDAO) return nullptr;
  rstmp = Recordset::create();
  for (const DaoRecordset::Field& f : RsDAO->fields()) rstmp->appendField(f.name, adoTypeForDao(f), f.size);
  appendCStateField(*rstmp);
  rstmp->open();
  // DaoRecordset offers no position, so the lambdas count one, starting at 1 whatever row the
  // source stands on. They hold it by reference, which is valid because copyRows ends before this
  // method returns.
  qint64 position = 1;
  RowSource rows{[RsDAO] { return RsDAO->recordCount() > 0 || !RsDAO->eof(); },
                 [RsDAO, &position] {
                   RsDAO->moveFirst();
                   position = 1;
                 },
                 [RsDAO] { return RsDAO->eof(); },
                 [RsDAO, &position] {
                   RsDAO->moveNext();
                   ++position;
                 },
                 [RsDAO](int i) { return RsDAO->value(i); },
                 [RsDAO, &position] { return RsDAO->eof() ? qint64(adPosEOF) : position; }};
  rows.onRowAdded = [this, RsDAO] {
    zbt::ui::statusText(QStringLiteral("%1 de %2").arg(rstmp->absolutePosition()).arg(RsDAO->recordCount()), 2);
  };
  copyRows(rows, RegInc);
  return nullptr;
}
