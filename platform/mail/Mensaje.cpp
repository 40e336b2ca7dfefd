/*
 * Checks and encodes what goes into mail headers: Direcciones reduces a recipient list to bare
 * addresses, or rejects it whole, and TextoEncabezado encodes header text.
 */
#include "platform/mail/Mensaje.h"

#include <QRegularExpression>

namespace zbt::mail {

std::optional<QStringList> Direcciones(const QString& lista) {
  // Tested before trimming, which would hide a break at the end of a part.
  if (lista.contains(QLatin1Char('\r')) || lista.contains(QLatin1Char('\n'))) return std::nullopt;
  static const QRegularExpression separador(QStringLiteral("[;,]"));
  static const QRegularExpression direccion(QStringLiteral("^[^\\s<>@\"]+@[^\\s<>@\"]+$"));
  QStringList salida;
  for (QString parte : lista.split(separador, Qt::SkipEmptyParts)) {
    parte = parte.trimmed();
    if (parte.isEmpty()) continue;
    const int abre = parte.lastIndexOf(QLatin1Char('<'));
    if (abre >= 0) {
      if (!parte.endsWith(QLatin1Char('>'))) return std::nullopt;
      parte = parte.mid(abre + 1, parte.size() - abre - 2).trimmed();
    }
    if (!direccion.match(parte).hasMatch()) return std::nullopt;
    salida << parte;
  }
  if (salida.isEmpty()) return std::nullopt;
  return salida;
}

QString TextoEncabezado(const QString& texto) {
  bool simple = true;
  for (QChar c : texto)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) simple = false;
  if (simple) return texto;
  // Words of at most 45 bytes (60 base64 characters), cut between characters.
  QStringList palabras;
  QByteArray trozo;
  for (int i = 0; i < texto.size(); ++i) {
    // A surrogate pair is taken as one character, so its UTF-8 bytes stay in one word.
    const int largo = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
    const QByteArray bytes = texto.mid(i, largo).toUtf8();
    if (trozo.size() + bytes.size() > 45) {
      palabras << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(trozo.toBase64()) + QStringLiteral("?=");
      trozo.clear();
    }
    trozo += bytes;
    i += largo - 1;
  }
  if (!trozo.isEmpty()) palabras << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(trozo.toBase64()) + QStringLiteral("?=");
  // The line break plus space folds the header, making each word a continuation line.
  return palabras.join(QStringLiteral("\r\n "));
}

}  // namespace zbt::mail
