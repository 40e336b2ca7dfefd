#pragma once
// Letter case as the original changed it, the same on every machine, and
// the line end of the texts the program builds.
#include <QString>

namespace zbt::vb {

// Statements, scripts, logs and messages end their lines with CR LF, as the
// readers of those texts (and the shipped resources) expect.
inline const QString kCrLf = QStringLiteral("\r\n");

inline constexpr int vbUpperCase = 1;
inline constexpr int vbLowerCase = 2;
inline constexpr int vbProperCase = 3;

QString UCase(const QString& text);
QString LCase(const QString& text);
// vbUpperCase, vbLowerCase or vbProperCase (first letter of every word upper
// case, the rest lower; words are separated by blanks, tabs, line breaks and NUL).
QString StrConv(const QString& text, int conversion);

}  // namespace zbt::vb
