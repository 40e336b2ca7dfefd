#pragma once
// The file readers behind Workbook::open and the writers behind its saves;
// internal to the workbook layer.
#include <QByteArray>
#include <QMap>
#include <QString>

#include "platform/workbook/Workbook.h"

namespace zbt::workbook::detail {

bool readWithOrcus(Workbook& book, const QString& path, FileKind kind, QString& error);
bool readXls(Workbook& book, const QString& path, QString& error);
// Sheet parts, relation ids, hidden sheets and the active sheet of an .xlsx.
bool readPackageInfo(Workbook& book, const QString& path, QString& error);
// Mends what orcus misses in some .xlsx packages (see XlsxFixups.cpp).
struct PackageNeeds {
  bool relativeTargets = false;  // absolute relation targets orcus cannot follow
  bool dates1904 = false;        // the workbook counts its serial dates from 1904
};
PackageNeeds inspectPackage(const QString& path);
bool copyWithRelativeTargets(const QString& path, const QString& copy, QString& error);
// Cells orcus skips or misreads: inline strings and error values. The
// worksheet parts that hold some are found on a thread of their own while
// orcus reads the package, and put into the sheets read afterwards.
struct SkippedCells {
  struct Part {
    QByteArray xml;
    bool inlineStrings = false;
    bool errors = false;
  };
  QMap<QString, Part> parts;  // by part name, only those that hold such cells
  QString error;              // the package could not be read
};
SkippedCells findSkippedCells(const QString& path);
bool readSkippedCells(Workbook& book, const SkippedCells& found, QString& error);
// Error results of formulas in an OpenDocument spreadsheet (OdsErrors.cpp).
bool readOdsErrors(Workbook& book, const QString& path, QString& error);
bool saveXlsxInPlace(Workbook& book, QString& error);
bool writeWhole(const Workbook& book, const QString& path, QString& error);

}  // namespace zbt::workbook::detail
