#pragma once
// Text files and resources of the system come in UTF-8 or, when older, in
// Windows-1252. They are read as UTF-8 when the bytes are valid UTF-8, and as
// Windows-1252 otherwise; a UTF-8 byte-order mark is dropped.
#include <QByteArray>
#include <QString>

namespace zbt::text {

enum class Encoding { Utf8, Windows1252 };

// The encoding the bytes are in: UTF-8 when they are valid UTF-8 (plain ASCII included).
Encoding detectEncoding(const QByteArray& bytes);
QString decodeText(const QByteArray& bytes, Encoding* found = nullptr);
QByteArray encodeText(const QString& text, Encoding encoding);

// The whole file as text; "" and ok=false when it cannot be read.
QString readTextFile(const QString& path, bool* ok = nullptr, Encoding* found = nullptr);
// Writes the file whole (through a temporary file, so a failure leaves the old one).
bool writeTextFile(const QString& path, const QString& text, Encoding encoding);

}  // namespace zbt::text
