#pragma once
// A value put into a text that the server will read as SQL (a lookup's
// braces, a field's formula), written by where it stands: inside an
// apostrophe-quoted text it goes in with its quotes doubled; outside, a
// number is written as a number and anything else as a quoted text. So no
// typed value can change the expression around it.
#include <QString>
#include <QVariant>

namespace zbt::ado {

// Whether the text built so far ends inside an apostrophe-quoted text.
bool DentroDeTexto(const QString& hecho);
// A value as a literal of the place it goes to (the rule above).
QString LiteralEnSuLugar(const QVariant& v, bool dentroDeTexto);
// A value that must be a number: its literal, or 0 when it is none (inside a
// quoted text, the number's digits without quotes).
QString NumeroEnSuLugar(const QVariant& v, bool dentroDeTexto);

}  // namespace zbt::ado
