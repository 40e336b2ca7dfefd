#include "libs/ZbtAdoDB/OcultarClaves.h"

#include <QRegularExpression>

namespace zbt::ado {

QString OcultarClaves(const QString& texto) {
  static const QRegularExpression pwd(QStringLiteral("(PWD\\s*=)[^;]*"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression literal(QStringLiteral("(PASSWORD\\s*\\(\\s*)'(?:[^']|'')*'"),
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression identificado(QStringLiteral("(IDENTIFIED\\s+BY\\s+)'(?:[^']|'')*'"),
                                               QRegularExpression::CaseInsensitiveOption);
  QString out = texto;
  out.replace(pwd, QStringLiteral("\\1****"));
  out.replace(literal, QStringLiteral("\\1'****'"));
  out.replace(identificado, QStringLiteral("\\1'****'"));
  return out;
}

}  // namespace zbt::ado
