#pragma once
// Where things are in an .xlsx package: the workbook part, its relations,
// and each sheet's name, relation id, part and visibility, in tab order.
#include <QList>
#include <QString>

#include "platform/workbook/XlsxPackage.h"

namespace zbt::workbook::detail {

struct Relation {
  QString id;
  QString type;    // the last word of the relation type: "worksheet", "calcChain" ...
  QString target;  // resolved part name
  QString tag;     // the element as written
};

struct SheetEntry {
  QString name;
  QString relationId;
  QString part;
  QString state;  // "", "hidden" or "veryHidden"
  int sheetId = 0;
  QString tag;
};

struct PackageLayout {
  QString workbookPart;
  QString relationsPart;
  QString relationPrefix;  // prefix of the relationships namespace in the workbook part ("r:")
  QList<Relation> relations;
  QList<SheetEntry> sheets;
  int activeTab = 0;
  bool dates1904 = false;  // workbookPr date1904: serials count from 1904-01-01
};

QList<Relation> readRelations(const QString& xml, const QString& ownerPart);
bool readLayout(const XlsxPackage& package, PackageLayout& layout, QString& error);

}  // namespace zbt::workbook::detail
