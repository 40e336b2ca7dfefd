#pragma once
// Writing the session's general parameters (Sesion::ParametrosApp), the
// collection every area reads a general parameter from by name.
#include <QString>
#include <QVariant>

class Sesion;

// Sets the value of the entry Nombre, adding it as text when missing.
void FijarParametroApp(Sesion& s, const QString& Nombre, const QVariant& Valor);
