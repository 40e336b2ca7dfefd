#pragma once
// Saving a recordset to a file and opening it again.
//
// Our own format (what save() writes): the 6 bytes "ZBTRS" and 0x01, then a
// QDataStream (Qt 6.4 encoding, big-endian) holding
//   QString source, qint32 lock type, qint32 field count,
//   per field: QString name, qint32 ADO type, qint64 defined size,
//              qint32 precision, qint32 numeric scale, qint32 attributes,
//              QString base table, QString base column,
//   qint64 row count, then per row and field: quint8 0 (Null) or 1, and
//   for 1 the value by the field's family: integers and booleans qint64
//   (true -1); reals double; dates qint64 Julian day + qint32 ms of the
//   day; text QString (UTF-16, any language); binary QByteArray; variant
//   QVariant.
// The visible rows are saved, in their order (as ADO saves under a filter),
// with their current values; pending changes are saved as values.
//
// open() reads that format and also ADO's XML persistence (a rowset
// schema with s:AttributeType per field and one z:row per row, as older
// files and the program's own resources carry it).
#include <QIODevice>
#include <QString>

#include "platform/recordset/Recordset.h"

namespace zbt::recordset {

// Failures raise RecordsetError (errFile) with the reason.
void saveRecordset(const Recordset& rs, QIODevice& device);
void saveRecordset(const Recordset& rs, const QString& path);
RecordsetPtr openRecordset(QIODevice& device);
RecordsetPtr openRecordset(const QString& path);
RecordsetPtr readAdoXml(const QByteArray& xml);
// Writes the visible rows in ADO's XML persistence form, as ADO saves a
// recordset as XML: plain ASCII (other characters as character references)
// with CR LF line ends, so the files the year close and older tools read
// stay readable by them; readAdoXml() reads it back to the same fields,
// types and values.
void saveAdoXml(const Recordset& rs, QIODevice& device);
void saveAdoXml(const Recordset& rs, const QString& path);

inline constexpr long errFile = 3709;

}  // namespace zbt::recordset
