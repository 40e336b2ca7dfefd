#pragma once
// The values and names the record protocol writes into its statements, by
// field type; quoting itself is the data environment's one quoting helper.
#include <QString>
#include <QVariant>

namespace zbt::app {

// A value as a literal of its field type (a ZbtRutinas type code) under the
// item-dialog lines' and imports' rule (libs/ZbtAdoDB/ValoresCampo.h): text
// quoted, numbers with "." (an empty one 0, NULL when not a number), dates
// 'YYYY/MM/DD' (NULL when empty or not a date), flags -1 / 0.
QString literalSQL(const QVariant& valor, int tipoEnum);
// A key value between the section's key quote: quoted unless the quote is
// empty and the value is a plain number.
QString literalLlave(const QString& valor, const QString& sepLlave);
// A table or column name quoted with backticks.
QString nombreSQL(const QString& nombre);

}  // namespace zbt::app
