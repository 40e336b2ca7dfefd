/*
 * Converts between QString and Windows-1252 with Qt's converters, encoding a text in one go and
 * repeating the work character by character only when something did not fit.
 */
#include "platform/text/Windows1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zbt::text {

namespace {
constexpr const char* kCodePage = "windows-1252";

QByteArray encodeOne(QStringView ch, bool* fits) {
  // A new encoder for each character, so an error met in one does not mark the next.
  QStringEncoder enc(kCodePage);
  QByteArray out = enc.encode(ch);
  if (enc.hasError()) {
    *fits = false;
    return QByteArray("?");
  }
  return out;
}
}  // namespace

QString fromWindows1252(QByteArrayView bytes) {
  QStringDecoder dec(kCodePage);
  return dec.decode(bytes);
}

QByteArray toWindows1252(const QString& text) {
  QStringEncoder enc(kCodePage);
  QByteArray out = enc.encode(text);
  if (!enc.hasError()) return out;
  // Slow path only when something did not fit: one "?" per character left out.
  out.clear();
  bool fits = true;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair is encoded as one unit, so an emoji gives a single "?" and not two.
    qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    out += encodeOne(QStringView(text).mid(i, len), &fits);
    i += len - 1;
  }
  return out;
}

bool fitsWindows1252(const QString& text) {
  QStringEncoder enc(kCodePage);
  const QByteArray ignored = enc.encode(text);
  Q_UNUSED(ignored);
  return !enc.hasError();
}

}  // namespace zbt::text
