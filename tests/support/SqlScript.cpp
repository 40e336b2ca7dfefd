/*
 * Walks a script line by line in one of three states (plain statements, routine, block comment),
 * gathering lines in a buffer until their end mark moves them, joined, to the result in script
 * order.
 */
#include "SqlScript.h"

namespace zbt::test {
namespace {

bool startsWith(const QString& line, const char* prefix) {
  return line.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// Empties the caller's list so the next routine starts afresh; a last line "END $$" comes back as
// "END".
QString closeRoutine(QStringList& lines) {
  QString body = lines.join(QLatin1Char('\n')).trimmed();
  if (body.endsWith(QLatin1String("$$"))) body.chop(2);
  lines.clear();
  return body.trimmed();
}

}  // namespace

QStringList splitSqlScript(const QString& text) {
  QStringList statements, current, routine;
  bool inRoutine = false, inComment = false;
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QString t = line.trimmed();
    if (inRoutine) {
      if (startsWith(t, "#FINRUTINA")) {
        inRoutine = false;
        statements << closeRoutine(routine);
      } else if (!startsWith(t, "DELIMITER")) {
        routine << line;
      }
      continue;
    }
    if (inComment) {
      inComment = !t.endsWith(QLatin1String("*/"));
      continue;
    }
    // Must come before the comment test below, which would drop this marker for its "#".
    if (startsWith(t, "#RUTINA")) {
      inRoutine = true;
      continue;
    }
    if (t.startsWith(QLatin1Char('#')) || t.isEmpty()) continue;
    if (t.startsWith(QLatin1String("/*"))) {
      inComment = !t.endsWith(QLatin1String("*/"));
      continue;
    }
    current << line;
    // "SELECT 1; SELECT 2;" on one line stays a single entry.
    if (t.endsWith(QLatin1Char(';'))) {
      statements << current.join(QLatin1Char('\n'));
      current.clear();
    }
  }
  if (!current.isEmpty()) statements << current.join(QLatin1Char('\n'));
  return statements;
}

}  // namespace zbt::test
