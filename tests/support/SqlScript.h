#pragma once
// A plain splitter of script texts for the fixtures, by the conventions the
// program's texts follow: a statement ends with ";" at the end of a line;
// lines beginning with "#" are comments, and so are the lines from one
// beginning with "/*" to one ending with "*/"; the lines "#RUTINA" and
// "#FINRUTINA" enclose a routine sent whole, whose DELIMITER lines and
// closing custom delimiter are dropped.
#include <QString>
#include <QStringList>

namespace zbt::test {

QStringList splitSqlScript(const QString& text);

}  // namespace zbt::test
