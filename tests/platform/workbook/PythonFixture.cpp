/*
 * Runs python3 as a child process to write workbooks and to read them back. The other helpers put
 * a script together as text and hand it to runPython, which waits for the end and returns what was
 * printed. Paths, titles and counts travel as arguments, not inside the script, so they need no
 * quoting; under -c the first one is sys.argv[1].
 */
#include "PythonFixture.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QProcess>

namespace zbt::test {

QByteArray runPython(const QString& script, const QStringList& args) {
  QProcess python;
  // The distribution's python, which carries openpyxl and xlwt.
  python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
  // The wait also fails when python3 cannot start or takes longer than 120 seconds. ADD_FAILURE
  // marks the test failed without stopping it, so callers carry on with empty bytes.
  if (!python.waitForFinished(120000) || python.exitCode() != 0) {
    ADD_FAILURE() << "python3 failed: " << python.readAllStandardError().toStdString();
    return {};
  }
  return python.readAllStandardOutput();
}

QJsonObject dumpWithOpenpyxl(const QString& path) {
  static const QString script = QStringLiteral(R"(
import json, sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"_order": wb.sheetnames}
for ws in wb.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            v = c.value
            if isinstance(v, (datetime.datetime, datetime.date)):
                v = v.isoformat()
            cells[c.coordinate] = [c.data_type, v, c.number_format, bool(c.font.b)]
    out[ws.title] = {"state": ws.sheet_state, "cells": cells,
                     "merged": sorted(str(r) for r in ws.merged_cells.ranges)}
print(json.dumps(out))
)");
  // Empty output parses to a null document whose object() is empty, so after a failed script the
  // lookups find no sheets.
  return QJsonDocument::fromJson(runPython(script, {path})).object();
}

void rowsWorkbook(const QString& path, int rows, const QString& eachRow) {
  runPython(QStringLiteral("import sys, openpyxl\n"
                           "wb = openpyxl.Workbook()\n"
                           "ws = wb.active\n"
                           "ws.title = 'datos'\n"
                           "for r in range(1, int(sys.argv[2]) + 1):\n") +
                eachRow + QStringLiteral("\nwb.save(sys.argv[1])\n"),
            {path, QString::number(rows)});
}

// The three pieces run as one script and share variables: head sets `text`, makePart sets `sheet`,
// tail copies the archive entry by entry and swaps only sheet1.xml. An empty title keeps
// openpyxl's default.
void workbookWithSheetPart(const QString& path, const QString& makePart, const QString& title) {
  static const QString head = QStringLiteral(R"py(
import sys, zipfile, openpyxl
wb = openpyxl.Workbook()
if sys.argv[2]:
    wb.active.title = sys.argv[2]
wb.active["A1"] = "x"
wb.save(sys.argv[1] + ".tmp")
src = zipfile.ZipFile(sys.argv[1] + ".tmp")
text = src.read("xl/worksheets/sheet1.xml").decode()
)py");
  static const QString tail = QStringLiteral(R"py(
out = zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED)
for item in src.infolist():
    out.writestr(item, sheet.encode() if item.filename == "xl/worksheets/sheet1.xml" else src.read(item.filename))
out.close()
)py");
  runPython(head + makePart + tail, {path, title});
}

}  // namespace zbt::test
