/*
 * Turns file bytes into text and back, judging the encoding from the content alone. A read that
 * fails leaves the caller's found encoding untouched.
 */
#include "platform/text/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include "platform/text/Windows1252.h"

namespace zbt::text {

namespace {
const QByteArray kBom("\xEF\xBB\xBF");
}

Encoding detectEncoding(const QByteArray& bytes) {
  // Stateless makes a sequence cut short at the end count as an error instead of waiting for more
  // bytes. A lone F1 byte therefore means Windows-1252, while C3 B1 is valid UTF-8.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString ignored = utf8.decode(bytes);
  Q_UNUSED(ignored);
  return utf8.hasError() ? Encoding::Windows1252 : Encoding::Utf8;
}

QString decodeText(const QByteArray& bytes, Encoding* found) {
  const Encoding enc = detectEncoding(bytes);
  if (found) *found = enc;
  if (enc == Encoding::Windows1252) return fromWindows1252(bytes);
  QByteArrayView body(bytes);
  if (body.startsWith(kBom)) body = body.sliced(kBom.size());
  return QString::fromUtf8(body);
}

QByteArray encodeText(const QString& text, Encoding encoding) {
  return encoding == Encoding::Utf8 ? text.toUtf8() : toWindows1252(text);
}

QString readTextFile(const QString& path, bool* ok, Encoding* found) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (ok) *ok = false;
    return {};
  }
  if (ok) *ok = true;
  return decodeText(f.readAll(), found);
}

bool writeTextFile(const QString& path, const QString& text, Encoding encoding) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  // The result needs no check here: QSaveFile remembers a failed write and commit then returns
  // false.
  f.write(encodeText(text, encoding));
  return f.commit();
}

}  // namespace zbt::text
