#pragma once
// Stored mail passwords are hexadecimal text, two digits per character, each
// character combined by exclusive or with a repeating key.
#include <QString>

// The key as the program keeps it in its settings (a setting, so that an
// installation can change it; the default is the key every stored password
// was written with).
QString ClaveDescifrado();

// The plain password of a stored one, with the key of the settings.
QString DescifrarClave(const QString& Texto);
// The same with a given key.
QString DescifrarClave(const QString& Texto, const QString& Clave);
