/*
 * Reduces text to a form in which case and accents no longer differ, so that a plain comparison of
 * units is enough. A table with one entry per UTF-16 unit, built on first use, does the folding
 * for both UTF-8 and UTF-16 input. Trailing blanks are not removed by folding but by
 * trimTrailingBlanks(), which compareFolded() applies to both sides.
 */
#include "platform/recordset/TextFold.h"

#include <QChar>
#include <QString>
#include <array>
#include <memory>

namespace zbt::recordset {

namespace {

std::unique_ptr<std::array<char16_t, 65536>> buildTable() {
  auto t = std::make_unique<std::array<char16_t, 65536>>();
  for (int c = 0; c < 65536; ++c) {
    QChar ch(static_cast<char16_t>(c));
    if (ch.isSurrogate()) {
      (*t)[c] = char16_t(c);
      continue;
    }
    const QString dec = ch.decomposition();
    // The first unit of a canonical decomposition is the base letter: É splits into E and an
    // accent, keeps E and folds to e. Compatibility decompositions are left alone.
    if (!dec.isEmpty() && ch.decompositionTag() == QChar::Canonical) ch = dec.at(0);
    (*t)[c] = ch.toCaseFolded().unicode();
  }
  return t;
}

const std::array<char16_t, 65536>& table() {
  static const auto t = buildTable();
  return *t;
}

}  // namespace

char16_t foldUnit(char16_t c) {
  if (c < 128) return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
  return table()[c];
}

void foldUtf8(const char* data, qsizetype size, std::u16string& out) {
  out.clear();
  // No UTF-8 sequence gives more units than it has bytes, so this room is enough.
  out.reserve(size_t(size));
  const auto& t = table();
  const auto* s = reinterpret_cast<const unsigned char*>(data);
  qsizetype i = 0;
  while (i < size) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      out.push_back((b >= 'A' && b <= 'Z') ? char16_t(b + 32) : char16_t(b));
      ++i;
      continue;
    }
    char32_t cp = 0;
    int extra = 0;
    if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; extra = 2; }
    else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; extra = 3; }
    else { out.push_back(0xFFFD); ++i; continue; }
    // The sequence needs extra more bytes after the lead byte; if the text ends first, one
    // replacement character closes the output.
    if (i + extra >= size) {  // cut short
      out.push_back(0xFFFD);
      break;
    }
    // Each following byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, which is é.
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    i += extra + 1;
    if (cp < 0x10000) {
      out.push_back(t[cp]);
    } else {
      // Beyond the table, the character becomes an unfolded surrogate pair, just as foldText()
      // leaves it: U+1F600 gives D83D DE00.
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    }
  }
}

void foldText(QStringView text, std::u16string& out) {
  out.resize(size_t(text.size()));
  const auto& t = table();
  for (qsizetype i = 0; i < text.size(); ++i) out[size_t(i)] = t[text.at(i).unicode()];
}

std::u16string_view trimTrailingBlanks(std::u16string_view s) {
  while (!s.empty() && s.back() == u' ') s.remove_suffix(1);
  return s;
}

int compareFolded(std::u16string_view a, std::u16string_view b) {
  a = trimTrailingBlanks(a);
  b = trimTrailingBlanks(b);
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace zbt::recordset
