#pragma once
// The values and names the record protocol writes into its statements, by
// field type; quoting itself is the data environment's one quoting helper.
#include <QString>
#include <QVariant>
#include <optional>

#include "libs/ZbtAdoDB/ValoresCampo.h"

namespace zbt::app {

// A value as a literal of its field's type under the item-dialog lines' and
// imports' rule (libs/ZbtAdoDB/ValoresCampo.h): text quoted, numbers exact
// (a typed amount read with either mark, an empty one 0), dates 'YYYY/MM/DD'
// (NULL when empty), flags -1 / 0, passwords as their digest; nothing when
// the value does not read as its type.
std::optional<QString> literalSQL(const QVariant& valor, ado::TipoValor clase, bool tecleado = true);
// A key value between the section's key quote: quoted unless the quote is
// empty and the value is a plain number.
QString literalLlave(const QString& valor, const QString& sepLlave);
// A table or column name quoted with backticks.
QString nombreSQL(const QString& nombre);

}  // namespace zbt::app
