#pragma once
// Rewrites the cells of one worksheet part: cells written since the file was
// read, rows deleted (those below move up), the recorded dimension and the
// merged blocks that moved. Every other element of the part, and every row
// and cell that did not change, keeps its text. The part is read and written
// as the UTF-8 it is stored in.
#include <QByteArray>
#include <utility>

#include "platform/workbook/Sheet.h"

namespace zbt::workbook::detail {

// dateStyle: the format slot to give dates written over cells without a date
// format. serialShift: what the file's serials lie below the 1900 system's
// (kDays1904 in a workbook that counts from 1904, else 0).
QByteArray patchSheetXml(const QByteArray& xml, const Sheet& sheet, const WrittenCells& written, int dateStyle,
                         double serialShift);
// The part of a sheet added by the program.
QByteArray newSheetXml(const Sheet& sheet, int dateStyle, double serialShift);

}  // namespace zbt::workbook::detail
