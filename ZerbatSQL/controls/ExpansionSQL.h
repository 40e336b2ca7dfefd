#pragma once
// The variables written between braces in a field's lookup and generator
// texts ({@PUESTO}, {@MES}, a field of the host...) replaced by their values.
// Every value goes in through the one literal module by where it stands: inside
// an apostrophe-quoted text it is written with its quotes doubled; outside, a
// number is written as a number and anything else as a quoted text, so no
// value can change the statement around it.
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

struct Variable {
  enum Que { Valor, Nada, Vaciar } que = Nada;  // a value, nothing appended, or an empty result
  QVariant valor;
};

// Whether the text built so far ends inside an apostrophe-quoted text.
bool DentroDeTexto(const QString& hecho);
// A value as a literal of the place it goes to (the rule above).
QString LiteralEnSuLugar(const QVariant& v, bool dentroDeTexto);

// resolver gets the name in upper case and its spelling as written.
QString ExpandirVariables(const QString& texto,
                          const std::function<Variable(const QString& nombre, const QString& escrito)>& resolver);
