#pragma once
// What a recordset knows of one field: its name, ADO type code, defined
// size, precision, numeric scale and attribute flags, plus where it came
// from (base table and column), which a database writer needs to write a
// row back by key.
#include <QString>
#include <QVector>

namespace zbt::recordset {

struct FieldInfo {
  QString name;
  int type = 200;             // DataTypeEnum
  qint64 definedSize = 0;     // characters for text, bytes for binary
  int precision = 0;
  int numericScale = 0;
  int attributes = 0;         // FieldAttributeEnum flags
  QString baseTable;          // empty for computed or in-memory fields
  QString baseColumn;

  bool isKey() const { return attributes & 0x8000; }
};

using FieldList = QVector<FieldInfo>;

// Position of a field by name, compared without regard to case (as ADO
// does); -1 when there is none.
int indexOfField(const FieldList& fields, QStringView name);

}  // namespace zbt::recordset
