#pragma once
// The 8-bit code page the system's files were written in (Windows-1252).
// Inside the program every text is a QString; these are the two doors.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zbt::text {

QString fromWindows1252(QByteArrayView bytes);
// Characters the code page cannot hold become "?", as the original platform wrote them.
QByteArray toWindows1252(const QString& text);
// True when every character can be written in Windows-1252 unchanged.
bool fitsWindows1252(const QString& text);

}  // namespace zbt::text
