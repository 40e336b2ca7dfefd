#pragma once
// Session values the shell's common procedures read. The regional values are
// the program's one fixed regional setting, not the machine's.
#include <QDate>
#include <QString>

#include "platform/vb/Regional.h"

// The session's working date; invalid (the original's 0) until the login sets it.
inline QDate FechaPrograma;

inline const QString SeparadorDecimal = QString(zbt::vb::regional().decimal);
inline const QString SeparadorFecha = QString(zbt::vb::regional().dateSeparator);
inline const QString FormatoFechaCorta = zbt::vb::regional().shortDate;
