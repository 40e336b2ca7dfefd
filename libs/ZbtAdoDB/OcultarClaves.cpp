/*
 * Masks passwords by running replacements in turn over a copy of the text: connection keys, then
 * literals in password positions, then digests standing anywhere. Each pattern but the last
 * captures the words before the secret and writes them back, so the message stays readable.
 */
#include "libs/ZbtAdoDB/OcultarClaves.h"

#include <QRegularExpression>

namespace zbt::ado {
namespace {

// One SQL literal as the program's sessions write them, with its optional
// character set introducer.
const QString kLiteral = QStringLiteral(
    "(?:_[A-Za-z0-9]+\\s*)?(?:[xX]'[0-9A-Fa-f]*'|0x[0-9A-Fa-f]+|[nN]?'(?:[^']|'')*'|\"(?:[^\"]|\"\")*\")");

QRegularExpression Patron(const QString& antes) {
  return QRegularExpression(QStringLiteral("(%1)%2").arg(antes, kLiteral), QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

QString OcultarClaves(const QString& texto) {
  static const QRegularExpression pwd(QStringLiteral("(PWD\\s*=)[^;]*"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression lugares[] = {
      Patron(QStringLiteral("\\bPASSWORD\\s*\\(\\s*")),
      Patron(QStringLiteral("\\bIDENTIFIED\\s+BY\\s+(?:PASSWORD\\s+)?")),
      Patron(QStringLiteral("\\bSET\\s+PASSWORD\\b[^=;]*=\\s*")),
  };
  static const QRegularExpression digesto(QStringLiteral("'\\*[0-9A-Fa-f]{40}'"));
  QString out = texto;
  // The value runs to the next semicolon or the end of the text: "PWD=abc;DB=x" becomes
  // "PWD=****;DB=x".
  out.replace(pwd, QStringLiteral("\\1****"));
  for (const QRegularExpression& lugar : lugares) out.replace(lugar, QStringLiteral("\\1'****'"));
  out.replace(digesto, QStringLiteral("'****'"));
  return out;
}

}  // namespace zbt::ado
