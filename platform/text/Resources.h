#pragma once
// The texts the program carries are Qt resources laid out as ":/TYPE/NAME".
// The original looked its resources up by type and name without regard to
// letter case, and so does this.
#include <QByteArray>
#include <QString>

namespace zbt::text {

// The resource path of TYPE/NAME, whatever the letter case; "" when there is none.
QString resourcePath(const QString& type, const QString& name);
bool readResourceBytes(const QString& type, const QString& name, QByteArray& bytes);
// The resource as text (UTF-8, or Windows-1252 when not valid UTF-8); "" when missing.
QString readResourceText(const QString& type, const QString& name);

}  // namespace zbt::text
