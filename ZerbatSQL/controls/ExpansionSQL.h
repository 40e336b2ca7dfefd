#pragma once
// The variables written between braces in a field's lookup and generator
// texts ({@PUESTO}, {@MES}, a field of the host...) replaced by their values.
// Every value goes in as a literal of its place (libs/ZbtAdoDB/LiteralEnSuLugar.h),
// so no value can change the statement around it.
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "libs/ZbtAdoDB/LiteralEnSuLugar.h"

struct Variable {
  enum Que { Valor, Nada, Vaciar } que = Nada;  // a value, nothing appended, or an empty result
  QVariant valor;
};

using zbt::ado::DentroDeTexto;
using zbt::ado::LiteralEnSuLugar;

// resolver gets the name in upper case and its spelling as written.
QString ExpandirVariables(const QString& texto,
                          const std::function<Variable(const QString& nombre, const QString& escrito)>& resolver);
