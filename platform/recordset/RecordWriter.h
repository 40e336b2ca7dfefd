#pragma once
// What a recordset hands to whoever writes its changed rows back to where
// they came from. A recordset without a writer keeps its changes in memory
// only (fabricated recordsets, copies); the data environment gives the
// recordsets it opens from the database a writer that writes each row to
// its base table by key.
//
// Order of calls: beginBatch, then write() once per changed row in the
// order the rows stand in the recordset, then endBatch. An immediate
// Update (lock types 2 and 3) is a batch of one row; UpdateBatch (lock
// type 4, or rows pending under any lock type) is one batch of every
// pending row. write() stops the batch at the first row it refuses.
#include <QString>
#include <QVariant>
#include <QVector>

#include "platform/recordset/FieldInfo.h"

namespace zbt::recordset {

struct WriteError {
  long number = 0;
  QString description;
};

struct RowWrite {
  enum class Kind { Insert, Update, Delete };
  Kind kind = Kind::Update;
  const FieldList* fields = nullptr;  // names, types, base tables, key flags
  QVariantList original;  // Update, Delete: the values as read (Null = invalid QVariant)
  // Update, Delete: `original` as the server stored it, the server's own text
  // where no value carries it (the zero date reads as Null, TIME beyond a
  // day...): what finds the row again. Empty: as `original`.
  QVariantList originalStored;
  QVariantList values;    // Insert, Update: the values to write; Insert: the writer may
                          // put values the database made (auto-increment keys) back here
  QVector<bool> changed;  // Update: the fields given a value since the row was read
};

class RecordWriter {
 public:
  virtual ~RecordWriter() = default;
  virtual bool beginBatch(const FieldList& fields, WriteError& error) {
    (void)fields;
    (void)error;
    return true;
  }
  // False with `error` set: the row was refused (e.g. number
  // errWriteRefused for a duplicate key); the recordset raises it.
  virtual bool write(RowWrite& row, WriteError& error) = 0;
  // `allWritten` is false when a row was refused. Returns true when the
  // rows written in this batch stay written (they become unchanged rows),
  // false when they were undone (every row of the batch stays pending).
  virtual bool endBatch(bool allWritten, WriteError& error) {
    (void)allWritten;
    (void)error;
    return true;
  }
};

}  // namespace zbt::recordset
