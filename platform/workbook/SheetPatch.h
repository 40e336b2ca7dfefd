#pragma once
// Rewrites the cells of one worksheet part: cells written since the file was
// read, rows deleted (those below move up), the recorded dimension and the
// merged blocks that moved. Every other element of the part, and every row
// and cell that did not change, keeps its text.
#include <QString>
#include <set>
#include <utility>

#include "platform/workbook/Sheet.h"

namespace zbt::workbook::detail {

// dateStyle: the format slot to give dates written over cells without a date
// format.
QString patchSheetXml(const QString& xml, const Sheet& sheet, const std::set<std::pair<int, int>>& written,
                      int dateStyle);
// The part of a sheet added by the program.
QString newSheetXml(const Sheet& sheet, int dateStyle);

}  // namespace zbt::workbook::detail
