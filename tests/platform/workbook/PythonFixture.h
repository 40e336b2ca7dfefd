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

}  // namespace zbt::test
