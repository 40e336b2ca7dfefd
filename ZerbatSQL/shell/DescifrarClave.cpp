/*
 * Turns stored hexadecimal text into a password: each pair of digits gives one byte, which is
 * combined with the key byte at its position, and the bytes are read as Windows-1252.
 */
#include "DescifrarClave.h"

#include "platform/text/Windows1252.h"

namespace {

// Reads up to two hexadecimal digits; the reading stops at the first character
// that is not one.
int leerHex(QStringView par) {
  static const QString digitos = QStringLiteral("0123456789ABCDEF");
  int v = 0;
  for (const QChar c : par) {
    const auto d = digitos.indexOf(c.toUpper());
    // "1G" gives 1 and "G1" gives 0.
    if (d < 0) break;
    v = v * 16 + static_cast<int>(d);
  }
  return v;
}

}  // namespace

QString DescifrarClave(const QString& Texto, const QString& Clave) {
  const QByteArray clave = zbt::text::toWindows1252(Clave);
  if (clave.isEmpty()) return QString();
  QByteArray plano;
  for (qsizetype p = 0, n = 0; p < Texto.size(); p += 2, ++n) {
    const int v = leerHex(QStringView(Texto).mid(p, 2));
    // The key repeats: with three bytes, the fourth pair (n = 3) uses byte 0 again.
    const auto k = static_cast<unsigned char>(clave.at(n % clave.size()));
    plano.append(static_cast<char>((v ^ k) & 0xFF));
  }
  return zbt::text::fromWindows1252(plano);
}

QString DescifrarClave(const QString& Texto) { return DescifrarClave(Texto, ClaveDescifrado()); }
