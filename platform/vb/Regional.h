#pragma once
// The one regional setting the program uses, whatever the machine's locale:
// Spanish names of months and days, day-first dates, "." as the decimal point
// (numbers reach SQL and the grid formulas with it) and "," for thousands.
#include <QString>
#include <QStringList>

namespace zbt::vb {

struct Regional {
  QChar decimal;
  QChar thousands;
  QChar dateSeparator;
  QChar timeSeparator;
  QString shortDate;  // upper case, as the program keeps it: "DD/MM/YYYY"
  QString currencySymbol;
  QString am;
  QString pm;
  QStringList monthNames;  // 12, lower case
  QStringList monthAbbrev;
  QStringList dayNames;  // 7, Sunday first
  QStringList dayAbbrev;
};

const Regional& regional();

// Month 1-12 for a name or abbreviation (Spanish or English), any case; 0 when none.
int monthFromName(const QString& word);

}  // namespace zbt::vb
