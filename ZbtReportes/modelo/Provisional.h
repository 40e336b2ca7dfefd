#pragma once
// Stand-ins for the shared helpers (fixed Spanish conversions, private-
// profile INI reading, sectioned texts) until the platform and basic
// libraries provide them; Conversion.cpp, ArchivoIni.cpp and SeccionTexto.cpp
// are the only callers.
#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace zbt::report::provisional {

// The value of `clave` in section `seccion` of an INI text (names in any
// case, first match wins, blanks and a pair of quotes dropped); nothing when
// the section or key is missing.
std::optional<QString> valorIni(const QString& texto, const QString& seccion, const QString& clave);
// The body of `seccion` in a sectioned text, up to "[FINSECCION]"; "" when missing.
QString midSeccion(const QString& texto, const QString& seccion);
// The value of the line "clave = valor" of a section body; nothing when missing.
std::optional<QString> valorClave(const QString& cuerpo, const QString& clave);

// Spanish rules: "," decimal point, "." digit grouping.
std::optional<double> numero(const QString& texto);
double val(const QString& texto);
std::optional<bool> booleano(const QString& texto);
QString texto(const QVariant& valor);
QString fecha(const QDate& fecha, const QString& patron);

}  // namespace zbt::report::provisional
