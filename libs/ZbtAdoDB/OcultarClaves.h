#pragma once
// Passwords never show: in a text about to be displayed or logged, the value
// of every "PWD=" key of a connection text and every PASSWORD('...') literal
// becomes "****".
#include <QString>

namespace zbt::ado {

QString OcultarClaves(const QString& texto);

}  // namespace zbt::ado
