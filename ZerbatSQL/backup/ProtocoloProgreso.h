#pragma once
// The stage protocol the backup and the restore report their progress in,
// and the backup window reads: "#000¬" + stage, "#001¬" + count of items,
// "#002¬" + item number + "¬" + item text.
#include <QChar>
#include <QString>

inline const QChar kSeparadorProgreso(0x00AC);

inline QString AvisoEtapa(const QString& etapa) { return QStringLiteral("#000") + kSeparadorProgreso + etapa; }
inline QString AvisoCuenta(qint64 cuenta) { return QStringLiteral("#001") + kSeparadorProgreso + QString::number(cuenta); }
inline QString AvisoItem(qint64 numero, const QString& texto) {
  return QStringLiteral("#002") + kSeparadorProgreso + QString::number(numero) + kSeparadorProgreso + texto;
}
