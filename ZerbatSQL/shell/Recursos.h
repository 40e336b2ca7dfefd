#pragma once
// The texts the program carries, read by name and type (letter case aside).
#include <QByteArray>
#include <QString>
#include <cstdint>

// Modo is the conversion the caller asks for; every resource is read as UTF-8,
// or Windows-1252 when it is not valid UTF-8, which covers what the modes meant.
inline constexpr std::int16_t kModoTextoANSI = 64;

// The resource as text; "" when the program has no such resource.
QString LeerRecursoTexto(const QString& Nombre, const QString& Tipo, std::int16_t Modo = kModoTextoANSI);
// Fills Datos with the resource's bytes; false, leaving Datos alone, when the
// program has no such resource.
bool LeerRecursoBytes(QByteArray& Datos, const QString& Nombre, const QString& Tipo);
