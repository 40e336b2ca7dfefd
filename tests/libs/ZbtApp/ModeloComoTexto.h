#pragma once
// A loaded definition written out member by member, so two loads can be
// compared field by field and a difference names the member that differs.
#include <QStringList>

#include "libs/ZbtApp/cFormulario.h"

namespace zbt::app::test {

QStringList describirCampo(const cCampo& c);
QStringList describirSeccion(const cSeccion& s, const QString& prefijo);
QStringList describirFormulario(cFormulario& f);

}  // namespace zbt::app::test
