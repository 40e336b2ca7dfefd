#pragma once
// Names that come from configuration rows or from a node's requests enter a
// statement only as the schema of the database writes them: these look them
// up (the value itself travels quoted) and answer empty when there is none.
#include <QString>

namespace zbt::ado {
class ZbtADO;
}

QString TablaEnEsquema(zbt::ado::ZbtADO& ed, const QString& tabla);
// The column when it alone makes a unique key of the table (so a value of
// it names one row at most).
QString LlaveEnEsquema(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& columna);
