#pragma once
// Versions of the program's components ("3.5.5") and how they compare: part
// by part as whole numbers, so "3.5.10" is newer than "3.5.9" and older than
// "3.6". A missing or empty part counts as 0 ("3.5" equals "3.5.0"); a part
// that is no number compares by its text after every number.
#include <QString>

// Below 0 when a is older than b, 0 when they are the same version, above 0
// when a is newer.
int CompararNumerosVersion(const QString& a, const QString& b);

// One line of the version block, "Version ¬ Forzar ¬ Comentario": the
// version trimmed, Forzar true for a non-empty part other than 0 (the block
// writes -1 and 0), the comment trimmed.
struct VersionComponente {
  QString version;
  bool forzar = false;
  QString comentario;
};
VersionComponente LeerVersionComponente(const QString& linea);
