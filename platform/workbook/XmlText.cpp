/*
 * Reads and edits single tags and their attribute values in XML held as QString. A caller finds a
 * tag with findStartTag and tagEnd, cuts it out, and passes it to the attribute functions, which
 * all rely on locate. The edits return a changed copy of the tag, so putting it back is up to the
 * caller. Values are unescaped when read and escaped when written.
 */
#include "platform/workbook/XmlText.h"

#include <QRegularExpression>

namespace zbt::workbook::detail {

QString xmlEscape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar ch : text) {
    // The apostrophe is left as it is: withAttribute puts values between double quotes, where it
    // ends nothing.
    switch (ch.unicode()) {
      case u'&': out += QLatin1String("&amp;"); break;
      case u'<': out += QLatin1String("&lt;"); break;
      case u'>': out += QLatin1String("&gt;"); break;
      case u'"': out += QLatin1String("&quot;"); break;
      default:
        // XML 1.0 has no place for other control characters.
        if (ch.unicode() >= 0x20 || ch == u'\t' || ch == u'\n' || ch == u'\r') out += ch;
    }
  }
  return out;
}

// The five named entities and numeric character references (&#237; &#xED;),
// which spreadsheet programs other than ours write for accented letters.
QString xmlUnescape(const QString& text) {
  static const struct {
    QLatin1String name;
    char16_t ch;
  } named[] = {{QLatin1String("lt"), u'<'},     {QLatin1String("gt"), u'>'},  {QLatin1String("quot"), u'"'},
               {QLatin1String("apos"), u'\''}, {QLatin1String("amp"), u'&'}};
  if (!text.contains(u'&')) return text;
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype semi = text[i] == u'&' ? text.indexOf(u';', i + 1) : -1;
    // Nine characters fit between "&" and ";", enough for &#x10FFFF; or &#1114111;. A lone "&"
    // with its next semicolon farther off stays plain text.
    if (semi < 0 || semi - i > 10) {
      out += text[i];
      continue;
    }
    const QStringView ref = QStringView(text).mid(i + 1, semi - i - 1);
    bool known = false;
    if (ref.startsWith(u'#')) {
      const bool hex = ref.size() > 1 && (ref[1] == u'x' || ref[1] == u'X');
      bool ok = false;
      // For "#237" the digits after "#" are read in base 10, for "#xED" those after "x" in base
      // 16; both give 237. No digits or a bad one clears ok.
      const uint code = ref.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
      if (ok && code > 0 && code <= 0x10FFFF) {
        const char32_t c = code;
        // A code above 0xFFFF needs two UTF-16 units, which a single QChar could not hold.
        out += QString::fromUcs4(&c, 1);
        known = true;
      }
    } else {
      for (const auto& n : named) {
        if (ref == n.name) {
          out += QChar(n.ch);
          known = true;
          break;
        }
      }
    }
    if (known) {
      // Goes on past the semicolon, so decoded text is not decoded again: "&amp;lt;" becomes
      // "&lt;" and not "<".
      i = semi;
    } else {
      // Only the "&" is copied here; the following turns copy the rest, so an unknown entity comes
      // out unchanged.
      out += text[i];
    }
  }
  return out;
}

namespace {

// Where the attribute `name` sits in a tag: the whole ` name="value"` and
// its value, found by scanning (tags are read in the hundreds of thousands).
struct Found {
  qsizetype start = -1;  // the blank before the name
  qsizetype end = -1;    // past the closing quote
  qsizetype valueStart = -1;
  qsizetype valueEnd = -1;
};

// In <c r="A1"/> the name r is found at 3 and gives start 2, end 9 and the value from 6 up to 8.
// All four stay -1 when the attribute is absent or its quote never closes.
Found locate(const QString& tag, const QString& name) {
  Found f;
  for (qsizetype at = tag.indexOf(name); at > 0; at = tag.indexOf(name, at + 1)) {
    // A name must follow a blank, so "id" is not found inside "r:id".
    if (!tag[at - 1].isSpace()) continue;
    qsizetype i = at + name.size();
    while (i < tag.size() && tag[i].isSpace()) ++i;
    if (i >= tag.size() || tag[i] != u'=') continue;
    ++i;
    while (i < tag.size() && tag[i].isSpace()) ++i;
    if (i >= tag.size() || (tag[i] != u'"' && tag[i] != u'\'')) continue;
    const qsizetype close = tag.indexOf(tag[i], i + 1);
    if (close < 0) return f;
    return {at - 1, close + 1, i + 1, close};
  }
  return f;
}

}  // namespace

QString attribute(const QString& tag, const QString& name) {
  const Found f = locate(tag, name);
  // A missing attribute gives a null string, while one with an empty value gives an empty string
  // that is not null.
  if (f.start < 0) return QString();
  const QString value = tag.mid(f.valueStart, f.valueEnd - f.valueStart);
  return value.contains(u'&') ? xmlUnescape(value) : value;
}

QString withAttribute(QString tag, const QString& name, const QString& value) {
  // Both arguments go into one arg call, so a "%2" inside the name is not replaced by the value.
  const QString pair = QStringLiteral(" %1=\"%2\"").arg(name, xmlEscape(value));
  const Found f = locate(tag, name);
  // Replaced where it stood, so the order of the attributes is kept.
  if (f.start >= 0) return tag.replace(f.start, f.end - f.start, pair);
  // A new attribute goes before the closing mark and any blanks ahead of it: <c r="A1" /> becomes
  // <c r="A1" s="2" />.
  qsizetype end = tag.endsWith(QLatin1String("/>")) ? tag.size() - 2 : tag.size() - 1;
  while (end > 0 && tag[end - 1].isSpace()) --end;
  return tag.insert(end, pair);
}

QString withoutAttribute(QString tag, const QString& name) {
  const Found f = locate(tag, name);
  // The range includes the blank before the name, so removing s from <c r="A1" s="2"/> leaves <c
  // r="A1"/>.
  return f.start >= 0 ? tag.remove(f.start, f.end - f.start) : tag;
}

qsizetype tagEnd(const QString& xml, qsizetype from) {
  QChar quote;
  for (qsizetype i = from + 1; i < xml.size(); ++i) {
    const QChar ch = xml[i];
    // A null quote means the scan is outside any value.
    if (!quote.isNull()) {
      if (ch == quote) quote = QChar();
    } else if (ch == u'"' || ch == u'\'') {
      quote = ch;
    } else if (ch == u'>') {
      return i + 1;
    }
  }
  return -1;
}

qsizetype findStartTag(const QString& xml, const QString& name, qsizetype from) {
  const QString open = u'<' + name;
  for (qsizetype at = xml.indexOf(open, from); at >= 0; at = xml.indexOf(open, at + 1)) {
    const qsizetype after = at + open.size();
    if (after < xml.size() && (xml[after].isSpace() || xml[after] == u'>' || xml[after] == u'/')) return at;
  }
  return -1;
}

QString prefixOf(const QString& xml, const QString& name) {
  // The prefix group is optional: <x:row> gives "x:" and <row> an empty string, the same answer as
  // when the element is absent. Closing tags do not match, as "/" cannot begin a name.
  const QRegularExpression pattern(QStringLiteral("<([A-Za-z_][\\w.-]*:)?%1[\\s>/]").arg(name));
  const auto m = pattern.match(xml);
  return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace zbt::workbook::detail
