#pragma once
// What the panel commands share: the Yes/No question titled "Advertencia",
// the line break of their messages, the clone of the window's data set that
// keeps the window's filter, and the count's statements for the active
// workstation and month.
#include <QString>

#include "platform/recordset/Recordset.h"
#include "platform/vb/Strings.h"

class Sesion;

inline const QString& kSalto = zbt::vb::kCrLf;

// True only when the user answered Yes.
bool Confirmar(const QString& texto, const QString& titulo = QStringLiteral("Advertencia"));

// A clone of the data set with the data set's filter, narrowed further by
// condicion when given ("Diferencia > 0").
zbt::recordset::RecordsetPtr ClonDelConjunto(const zbt::recordset::RecordsetPtr& rs, const QString& condicion);

// Every count of the workstation and month back to 0.
QString SentenciaBorrarConteo(const Sesion& s);
// Each counted product of the workstation and month at the sum of its
// quantities over the open count documents CF of that workstation and month.
QString SentenciaConsolidarConteo(const Sesion& s);
