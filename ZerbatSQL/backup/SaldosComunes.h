#pragma once
// Small pieces the modules of the carried balances share.
#include <QString>
#include <QStringList>

namespace saldos {

inline const QString kCrLf = QStringLiteral("\r\n");

// Statement lines joined as the program composes them (CR LF between).
inline QString Lineas(const QStringList& lineas) { return lineas.join(kCrLf); }

// The opening month code of a year: its last two digits and "00" (1000 for 2010).
inline QString MesApertura(const QString& anio) { return anio.right(2) + QStringLiteral("00"); }

}  // namespace saldos
