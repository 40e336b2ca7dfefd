#pragma once
// Small recordsets the recordset tests share.
#include "tests/support/QtPrinters.h"
#include <QDateTime>
#include <ostream>

#include "platform/recordset/Recordset.h"


namespace zbt::recordset::test {

// Codigo (text), Nombre (text), Precio (numeric), Fecha (date-time),
// Activo (boolean); rows given as value lists.
inline RecordsetPtr products(const QList<QVariantList>& rows, int lockType = adLockOptimistic) {
  auto rs = Recordset::create();
  rs->appendField(QStringLiteral("Codigo"), adVarChar, 20);
  rs->appendField(QStringLiteral("Nombre"), adVarChar, 60);
  rs->appendField(QStringLiteral("Precio"), adNumeric, 0, 0, 18, 2);
  rs->appendField(QStringLiteral("Fecha"), adDBTimeStamp);
  rs->appendField(QStringLiteral("Activo"), adBoolean);
  rs->setLockType(lockType);
  rs->open();
  RowAppender a(*rs);
  for (const auto& r : rows) a.addRow(r);
  a.finish();
  return rs;
}

inline QDateTime at(int y, int m, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi), Qt::UTC); }

// The values of one field over the visible rows, in order, as text.
inline QStringList column(Recordset& rs, const QString& field) {
  QStringList out;
  const int i = rs.fieldIndex(field);
  for (qint64 p = 0; p < rs.recordCount(); ++p) {
    const QVariant v = rs.valueAt(p, i);
    out << (v.isValid() ? v.toString() : QStringLiteral("NULL"));
  }
  return out;
}

}  // namespace zbt::recordset::test
