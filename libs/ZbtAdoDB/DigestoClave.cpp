/*
 * Computes the double SHA-1 text of a password and recognises texts of that shape.
 */
#include "libs/ZbtAdoDB/DigestoClave.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace zbt::ado {

QString DigestoClave(const QString& clave) {
  if (clave.isEmpty()) return QString::fromLatin1("");  // empty, never null: NULL is no password
  const QByteArray primera = QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha1);
  // The second pass takes the twenty raw bytes of the first, not their hexadecimal text, which
  // would give another digest.
  const QByteArray segunda = QCryptographicHash::hash(primera, QCryptographicHash::Sha1);
  return u'*' + QString::fromLatin1(segunda.toHex().toUpper());
}

bool EsDigestoClave(const QString& texto) {
  static const QRegularExpression digesto(QStringLiteral("^\\*[0-9A-Fa-f]{40}$"));
  return digesto.match(texto).hasMatch();
}

}  // namespace zbt::ado
