/*
 * Reads and changes INI files line by line, so lines a change does not touch keep their text and
 * order. load splits the file and notes its encoding, its line end and whether the last line was
 * ended; sectionName and keyOf then classify each line, both for the lookup in IniSnapshot::value
 * and for the edit in EscribirINI. LeerINI loads the file again at each call, while an IniSnapshot
 * answers from the lines taken at construction and does not see later writes.
 */
#include "platform/settings/IniFile.h"

#include <QStringList>
#include <algorithm>
#include <optional>

#include "platform/text/TextFile.h"

namespace zbt::settings {

namespace {

// One line of the file seen as a section header, a key line or anything else.
std::optional<QString> sectionName(const QString& line) {
  // Text after the closing bracket is ignored and a missing bracket is tolerated: "[ Datos ] x"
  // and "[Datos" both give "Datos".
  const QString t = line.trimmed();
  if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
  const qsizetype end = t.indexOf(QLatin1Char(']'));
  return (end < 0 ? t.mid(1) : t.mid(1, end - 1)).trimmed();
}

bool keyOf(const QString& line, QString& key, QString& value) {
  // Only the first "=" splits the line, so "a = b=c" gives key "a" and value "b=c".
  const qsizetype eq = line.indexOf(QLatin1Char('='));
  if (eq < 0) return false;
  key = line.left(eq).trimmed();
  value = line.mid(eq + 1).trimmed();
  return true;
}

QString unquote(QString v) {
  if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
    v = v.mid(1, v.size() - 2);
  return v;
}

QString trimRight(QString s) {
  while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
  return s;
}

struct Lines {
  QStringList lines;
  QString eol = QStringLiteral("\r\n");
  bool finalEol = true;
  text::Encoding encoding = text::Encoding::Windows1252;
};

Lines load(const QString& path, bool* exists) {
  Lines l;
  const QString all = text::readTextFile(path, exists, &l.encoding);
  if (!*exists) return l;
  // A file of plain ASCII is taken as being in the code page, the form new files get.
  if (std::all_of(all.begin(), all.end(), [](QChar c) { return c.unicode() < 0x80; }))
    l.encoding = text::Encoding::Windows1252;
  if (!all.contains(QLatin1String("\r\n")) && all.contains(QLatin1Char('\n'))) l.eol = QStringLiteral("\n");
  QString body = all;
  body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  l.finalEol = body.isEmpty() || body.endsWith(QLatin1Char('\n'));
  // Just one line end comes off, or split would add an empty last line; further blank lines
  // survive, as "a\n\n" becomes "a" and "".
  if (body.endsWith(QLatin1Char('\n'))) body.chop(1);
  if (!body.isEmpty()) l.lines = body.split(QLatin1Char('\n'));
  return l;
}

}  // namespace

IniSnapshot::IniSnapshot(const QString& path) {
  Lines file = load(path, &exists_);
  lines_ = std::move(file.lines);
}

QString IniSnapshot::value(const QString& section, const QString& key, const QVariant& defaultValue) const {
  bool inSection = false;
  for (const QString& line : lines_) {
    if (auto name = sectionName(line)) {
      // Only the first section of that name counts.
      if (inSection) break;
      inSection = name->compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    QString k, v;
    // The first matching key ends the search even when its value is empty. Quotes come off before
    // the cut, so they do not count towards the limit.
    if (inSection && keyOf(line, k, v) && k.compare(key, Qt::CaseInsensitive) == 0)
      return unquote(v).left(kIniValueMax);
  }
  return trimRight(defaultValue.toString());
}

QString LeerINI(const QString& path, const QString& section, const QString& key, const QVariant& defaultValue) {
  return IniSnapshot(path).value(section, key, defaultValue);
}

bool EscribirINI(const QString& path, const QString& section, const QString& key, const QVariant& value) {
  bool exists = false;
  Lines file = load(path, &exists);
  const QString newLine = key + QLatin1Char('=') + value.toString();
  qsizetype sectionAt = -1, lastEntry = -1;
  for (qsizetype i = 0; i < file.lines.size(); ++i) {
    const QString& line = file.lines[i];
    if (auto name = sectionName(line)) {
      if (sectionAt >= 0) break;
      if (name->compare(section, Qt::CaseInsensitive) == 0) sectionAt = lastEntry = i;
      continue;
    }
    if (sectionAt < 0) continue;
    QString k, v;
    if (keyOf(line, k, v) && k.compare(key, Qt::CaseInsensitive) == 0) {
      // The key keeps the spelling it has in the file.
      file.lines[i] = k + QLatin1Char('=') + value.toString();
      return text::writeTextFile(path, file.lines.join(file.eol) + (file.finalEol ? file.eol : QString()),
                                 file.encoding);
    }
    // Blank lines do not move the insertion point, so a new key lands above the gap before the
    // next section: with "[A]", "x=1", "", "[B]" lastEntry stays 1 and the key goes in at 2.
    if (!line.trimmed().isEmpty()) lastEntry = i;
  }
  if (sectionAt >= 0) {
    file.lines.insert(lastEntry + 1, newLine);
  } else {
    file.lines << QLatin1Char('[') + section + QLatin1Char(']') << newLine;
  }
  // A file that was in UTF-8 stays so; a new one, or one in the code page, is written in Windows-1252.
  const text::Encoding enc = exists ? file.encoding : text::Encoding::Windows1252;
  return text::writeTextFile(path, file.lines.join(file.eol) + file.eol, enc);
}

}  // namespace zbt::settings
