#pragma once
// Workbooks made and checked by another program: small python3 scripts with
// openpyxl (.xlsx) and xlwt (.xls) write the fixtures and read back what the
// program saved.
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace zbt::test {

// Runs the script with the arguments; its standard output. A failing script
// fails the running test with its error text.
QByteArray runPython(const QString& script, const QStringList& args = {});

// Every sheet of an .xlsx as openpyxl reads it:
// {"Sheet": {"state": "visible", "cells": {"A1": ["n", 5.0, "General", bold], ...}}, "_order": [...]}
QJsonObject dumpWithOpenpyxl(const QString& path);

// A workbook of one sheet "datos" with `rows` rows made by openpyxl: `eachRow`
// is the body of the loop over r (python, indented four blanks), writing
// cells of the active sheet `ws`.
void rowsWorkbook(const QString& path, int rows, const QString& eachRow);

// A workbook of one sheet (titled `title` when given) whose sheet part is
// replaced by markup other writers produce: `makePart` is python that sets
// `sheet` to the new part, and may read `text`, the part openpyxl wrote.
void workbookWithSheetPart(const QString& path, const QString& makePart, const QString& title = {});

}  // namespace zbt::test
