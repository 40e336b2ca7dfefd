#pragma once
// Stand-ins for the basic library's sectioned-text readers (ZbtCadenas
// MidSeccion, ZbtDividirSeccion ValorClave) until it is built; SeccionTexto.cpp
// is the only caller.
#include <QString>

#include <optional>

namespace zbt::report::provisional {

// The body of `seccion` in a sectioned text, up to "[FINSECCION]"; "" when missing.
QString midSeccion(const QString& texto, const QString& seccion);
// The value of the line "clave = valor" of a section body; nothing when missing.
std::optional<QString> valorClave(const QString& cuerpo, const QString& clave);

}  // namespace zbt::report::provisional
