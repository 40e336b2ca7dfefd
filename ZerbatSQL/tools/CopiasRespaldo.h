#pragma once
// The companion backup database of a company database: "bk_" and the
// company database's name, on the same server, created when missing and
// never emptied. Maintenance commands keep dated copies of tables in it,
// made with CREATE TABLE ... AS SELECT; nothing reads them back.
#include <QDateTime>
#include <QString>

namespace zbt::ado {
class ZbtADO;
}

QString NombreBaseRespaldo(const QString& baseDatos);

// Creates the backup database when the server lacks it; False when it is
// missing and cannot be made.
bool AsegurarBaseRespaldo(zbt::ado::ZbtADO& ed, const QString& baseRespaldo);

// CREATE TABLE <baseRespaldo>.<tabla> AS <select>; the names go in as
// identifiers, quoted when they are not plain. False when the server refuses
// it (the copy exists already, the source is missing, no rights).
bool CopiarEnRespaldo(zbt::ado::ZbtADO& ed, const QString& baseRespaldo, const QString& tabla, const QString& select);

// Stamps of the copies' names: "2011_03_05_09_07" (to the minute, two
// digits each) and "2011_3_5_9_7_2" (to the second, no leading zeros).
QString SelloMinuto(const QDateTime& momento);
QString SelloSegundo(const QDateTime& momento);
