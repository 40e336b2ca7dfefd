/*
 * Changes letter case by Unicode rules, apart from the machine's locale; an unknown conversion
 * returns the text as it came.
 */
#include "platform/vb/Strings.h"

namespace zbt::vb {

QString UCase(const QString& text) { return text.toUpper(); }
QString LCase(const QString& text) { return text.toLower(); }

namespace {
bool separatesWords(QChar c) {
  const ushort u = c.unicode();
  return u == 0 || u == ' ' || (u >= 9 && u <= 13);
}
}  // namespace

QString StrConv(const QString& text, int conversion) {
  switch (conversion) {
    case vbUpperCase: return UCase(text);
    case vbLowerCase: return LCase(text);
    case vbProperCase: {
      // Everything is lowered first, then the character that opens a word is raised: "SAN josé"
      // becomes "San José".
      QString out = text.toLower();
      bool start = true;
      for (QChar& c : out) {
        if (start) c = c.toUpper();
        start = separatesWords(c);
      }
      return out;
    }
    default: return text;
  }
}

}  // namespace zbt::vb
