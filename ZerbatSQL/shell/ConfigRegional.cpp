/*
 * Answers locale requests from the program's fixed regional setting, derives a number from the
 * machine's identity and takes the user's name from the environment, keeping no state between
 * calls.
 */
#include "ConfigRegional.h"

#include <QCryptographicHash>
#include <QSysInfo>
#include <QtEndian>

#include "platform/vb/Regional.h"

QString LeerConfigRegional(std::int32_t Tipo) {
  const auto& r = zbt::vb::regional();
  switch (Tipo) {
    case kLocaleSeparadorDecimal: return r.decimal;
    case kLocaleSeparadorMiles: return r.thousands;
    case kLocaleSeparadorFecha: return r.dateSeparator;
    case kLocaleSeparadorHora: return r.timeSeparator;
    case kLocaleFormatoFechaCorta: return r.shortDate;
    default: return QString();
  }
}

QString SerieDisco() {
  QByteArray id = QSysInfo::machineUniqueId();
  if (id.isEmpty()) id = QSysInfo::machineHostName().toUtf8();
  const QByteArray digest = QCryptographicHash::hash(id, QCryptographicHash::Sha1);
  // The first four bytes of the digest, high byte first, so the number does not depend on the
  // machine's byte order: FF FF FF FE gives -2.
  const auto serie = qFromBigEndian<qint32>(digest.constData());
  return QString::number(serie);
}

QString UsuarioSistema() {
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty()) user = qEnvironmentVariable("LOGNAME");
  return user.left(255);
}
