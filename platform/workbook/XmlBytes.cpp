/*
 * Finds tags, attributes and cell references in raw XML bytes, and appends addresses and escaped
 * text to an output buffer. A scan takes a tag's start from startTagIn and its end from tagEndIn,
 * reads attributes from that slice, and splits a reference with rowIn and columnIn. The attribute
 * readers return views into the caller's bytes, so these must outlive the result.
 */
#include "platform/workbook/XmlBytes.h"

#include <climits>
#include <utility>
#include <sys/mman.h>
#include <unistd.h>

namespace zbt::workbook::detail {
namespace {

bool blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }

bool endsName(QByteArrayView xml, qsizetype at) {
  return at < xml.size() && (blank(xml[at]) || xml[at] == '>' || xml[at] == '/');
}

// A byte with the high bit set belongs to a multi-byte letter and counts as part of the name. The
// colon is left out because it ends a prefix.
bool nameChar(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '.' ||
         ch == '-' || (ch & 0x80);
}

}  // namespace

qsizetype tagEndIn(QByteArrayView xml, qsizetype from) {
  char quote = 0;
  for (qsizetype i = from + 1; i < xml.size(); ++i) {
    const char ch = xml[i];
    // Only the quote that opened a value closes it, so the first ">" in <a b=">"> is passed over
    // and the result is 9.
    if (quote) {
      if (ch == quote) quote = 0;
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == '>') {
      return i + 1;
    }
  }
  return -1;
}

qsizetype startTagIn(QByteArrayView xml, QByteArrayView open, qsizetype from) {
  // With "<c" over <col/><c r="A1"/>, the match at 0 is followed by "o" and refused; the one at 6
  // is followed by a blank and returned.
  for (qsizetype at = xml.indexOf(open, from); at >= 0; at = xml.indexOf(open, at + 1))
    if (endsName(xml, at + open.size())) return at;
  return -1;
}

QByteArray prefixIn(QByteArrayView xml, QByteArrayView name) {
  for (qsizetype at = xml.indexOf(name); at > 0; at = xml.indexOf(name, at + 1)) {
    if (!endsName(xml, at + name.size())) continue;
    if (xml[at - 1] == '<') return {};
    if (xml[at - 1] != ':') continue;
    // Walks back over the prefix to its "<". In <x:row> the name is at 3 and start ends at 1,
    // giving "x:"; in </x:row> the walk stops at "/" and the match is refused.
    qsizetype start = at - 1;
    while (start > 0 && nameChar(xml[start - 1])) --start;
    if (start > 0 && xml[start - 1] == '<' && start < at - 1) return xml.sliced(start, at - start).toByteArray();
  }
  return {};
}

QByteArrayView referenceIn(QByteArrayView tag) {
  for (qsizetype at = tag.indexOf("r="); at > 0; at = tag.indexOf("r=", at + 1)) {
    // The blank keeps out names that merely end in r, such as "x:r". In <c r="B7"> the match is at
    // 3 and the value is the two bytes from 6.
    if (!blank(tag[at - 1]) || at + 2 >= tag.size()) continue;
    const char quote = tag[at + 2];
    if (quote != '"' && quote != '\'') continue;
    const qsizetype close = tag.indexOf(quote, at + 3);
    return close < 0 ? QByteArrayView() : tag.sliced(at + 3, close - at - 3);
  }
  return {};
}

QByteArrayView attributeIn(QByteArrayView tag, QByteArrayView name) {
  for (qsizetype at = tag.indexOf(name); at > 0; at = tag.indexOf(name, at + 1)) {
    if (!blank(tag[at - 1])) continue;
    qsizetype i = at + name.size();
    while (i < tag.size() && blank(tag[i])) ++i;
    // A longer name fails here: looking for "s", the start of "spans" is followed by "p" and the
    // search goes on.
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && blank(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const qsizetype close = tag.indexOf(tag[i], i + 1);
    return close < 0 ? QByteArrayView() : tag.sliced(i + 1, close - i - 1);
  }
  return {};
}

int rowIn(QByteArrayView reference) {
  qsizetype i = 0;
  while (i < reference.size() && reference[i] == '$') ++i;
  const qsizetype letters = i;
  while (i < reference.size() && ((reference[i] >= 'A' && reference[i] <= 'Z') || (reference[i] >= 'a' && reference[i] <= 'z')))
    ++i;
  if (i == letters) return 0;
  if (i < reference.size() && reference[i] == '$') ++i;
  const qsizetype digits = i;
  qint64 row = 0;
  // Stopping once row passes INT_MAX keeps the 64-bit sum from overflowing, and the digits left
  // over make the result 0.
  for (; i < reference.size() && reference[i] >= '0' && reference[i] <= '9' && row <= INT_MAX; ++i) row = row * 10 + (reference[i] - '0');
  // Anything after the digits also gives 0, so "A1:B2" is not taken for A1.
  return i == reference.size() && i > digits && row >= 1 && row <= INT_MAX ? int(row) : 0;
}

int columnIn(QByteArrayView reference) {
  qsizetype i = 0;
  while (i < reference.size() && reference[i] == '$') ++i;
  int n = 0, letters = 0;
  for (; i < reference.size(); ++i, ++letters) {
    char ch = reference[i];
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    if (ch < 'A' || ch > 'Z') break;
    // Letters count from 1 in base 26: "AB" is 1 * 26 + 2 = 28.
    n = n * 26 + (ch - 'A' + 1);
  }
  return letters == 0 || letters > 3 ? 0 : n;
}

void appendAddress(QByteArray& out, int row, int column) {
  char buffer[24];
  char* end = buffer + sizeof buffer;
  char* at = end;
  // Filled from the right, lowest digit first, so the row goes in before the column.
  for (; row > 0; row /= 10) *--at = char('0' + row % 10);
  // There is no zero letter, hence the column - 1: 28 gives "B" and leaves 1, which gives "A".
  for (; column > 0; column = (column - 1) / 26) *--at = char('A' + (column - 1) % 26);
  out.append(at, end - at);
}

void prefault(QByteArray& buffer) {
#if defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_WRITE)
  constexpr quintptr kLarge = quintptr(2) << 20;
  // From two units up, the span holds at least one whole aligned large page wherever it begins.
  if (quintptr(buffer.capacity()) < 2 * kLarge) return;
  const auto from = quintptr(buffer.data()), to = from + quintptr(buffer.capacity());
  // The start is rounded up and the end down, so only pages wholly inside the buffer are touched.
  // With a unit of 4096, 5000 to 20000 becomes 8192 to 16384.
  const auto within = [from, to](quintptr unit) { return std::pair((from + unit - 1) & ~(unit - 1), to & ~(unit - 1)); };
  const auto [large, largeEnd] = within(kLarge);
  // Large pages are asked for before the memory is populated, as populating first would already
  // fill it with small ones. Both calls are advice and leave the contents alone if they fail.
  if (largeEnd > large) madvise(reinterpret_cast<void*>(large), largeEnd - large, MADV_HUGEPAGE);
  const auto [page, pageEnd] = within(quintptr(sysconf(_SC_PAGESIZE)));
  if (pageEnd > page) madvise(reinterpret_cast<void*>(page), pageEnd - page, MADV_POPULATE_WRITE);
#else
  Q_UNUSED(buffer);
#endif
}

void appendEscaped(QByteArray& out, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  for (const char ch : bytes) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Without the unsigned cast, the bytes of accented letters would be negative where char is
        // signed, and be dropped.
        if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t' || ch == '\n' || ch == '\r') out += ch;
    }
  }
}

}  // namespace zbt::workbook::detail
