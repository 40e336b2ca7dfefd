#pragma once
// The version block the program carries (resource CONFIGAPP/VERSION): the
// versions of the program, its database and definitions, the definition
// tables of this version, the support server, the build date and the notes.
#include <QString>

// Reads [VERSIONES] into the version globals. A missing block, or one whose
// section has no key line, is reported and gives false: the program cannot
// start without it.
bool LeerBloqueVersion();
// The same from a given text (the block's contents).
bool LeerBloqueVersion(const QString& Texto);

// A section of the block ([NOTAS], ...), names in any case; "" when missing.
QString SeccionBloqueVersion(const QString& Seccion);
