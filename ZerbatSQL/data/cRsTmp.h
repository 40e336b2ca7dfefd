#pragma once
// Copies of recordsets kept in memory: a whole copy, the structure with
// the current row, or the rows copied in batches of 50 while FetchOk
// reports progress; also the conversion of a Jet (DAO) recordset read
// through DaoRecordset.
#include <QObject>
#include <QVariant>
#include <QVector>

#include "platform/recordset/Recordset.h"

// A recordset read from a Jet database file, as the conversion needs it.
// Field types are DAO's numbers (1 boolean, 2 byte, 4 long, 5 currency,
// 8 date, 10 text ...).
class DaoRecordset {
 public:
  struct Field {
    QString name;
    int type = 10;
    qint64 size = 0;
  };
  virtual ~DaoRecordset() = default;
  virtual QVector<Field> fields() const = 0;
  virtual qint64 recordCount() const = 0;
  virtual bool eof() const = 0;
  virtual void moveFirst() = 0;
  virtual void moveNext() = 0;
  virtual QVariant value(int field) const = 0;  // invalid QVariant: Null
};

class cRsTmp : public QObject {
  Q_OBJECT
 public:
  using RecordsetPtr = zbt::recordset::RecordsetPtr;

  // Returns no recordset.
  RecordsetPtr AbirRS(const QString& StriSQL);
  // A full copy with a dynamic cursor and the given lock type; on failure a
  // recordset that is not open.
  RecordsetPtr Clone(const RecordsetPtr& oRS, int LockType);
  // Copies the source into a new `rstmp` with an extra field cState ("0"
  // in every row). RegInc 0: structure only; 1: the source's current row;
  // 2: every row from the first; other: from the current row to the end.
  void CrearRsTMP(int RegInc);
  // Get: the source (a new, closed recordset before any is set). Set: the
  // source becomes a clone of the given recordset.
  RecordsetPtr RsOrigen();
  void setRsOrigen(const RecordsetPtr& rs);
  // A new open `rstmp` with oRS's fields and, when asked and oRS has a
  // current row, a copy of it; oRS becomes the source. None on failure.
  RecordsetPtr CloneFieldStructure(const RecordsetPtr& oRS, bool IncluirRegActual);
  // 0 or 1: copies the source's current row into an empty `rstmp`; 2 starts
  // a new row in `rstmp` (not saved).
  void AddRegistro(int Origen);
  // As CrearRsTMP from a Jet recordset; the copy comes only through FetchOk.
  RecordsetPtr DAO_TO_ADO(DaoRecordset* RsDAO, int RegInc);
  void CargarLote() {}

  RecordsetPtr rstmp;

 signals:
  void Creado();
  void FetchOk(short& Lote, bool& Completo, zbt::recordset::RecordsetPtr& RsO);

 private:
  struct RowSource;
  void copyRows(RowSource& source, int RegInc);
  void raiseFetch(bool completo);

  RecordsetPtr origen_;
  static constexpr int RegLote = 50;
  short IdxLote = 0;
  qint64 TotalCar = 0;
};
