#pragma once
// Small look-ups of the field definitions: the position of a field in a
// recordset, and the value a field's generator statement produces.
#include <QString>

#include "platform/recordset/Recordset.h"

namespace zbt::ado {
class ZbtADO;
}

// 0-based position of the first field whose name equals Nombre (letter case
// aside, nothing trimmed); 0 when there is none, the same as the first field.
short IndiceCampo(const QString& Nombre, const zbt::recordset::RecordsetPtr& Rs);

// The second column of the first row of the generator statement, run on
// Conexion (the session's when null); "1" for a Null. A statement that
// cannot run is reported (Abort, Retry, Ignore); one that gives no row is
// reported once; both give "".
QString GenerarValorSQL(zbt::ado::ZbtADO& Conexion, const QString& Sentencia);
