#pragma once
// How a spreadsheet shows a value: the text of a cell under its number format
// code ("#,##0.00", "dd/mm/yyyy", "0%", "General" ...), as the spreadsheet
// shows it under the program's one regional setting (its decimal and
// thousands marks, Spanish month and day names), never the machine's locale.
#include <QDateTime>
#include <QString>

#include "platform/workbook/Cell.h"

namespace zbt::workbook {

// The code of a built-in format number (14 -> "dd/mm/yyyy"); "General" for
// numbers the spreadsheet keeps no code for.
QString builtinFormatCode(int id);
// Whether the code shows a date or time (its value is then a serial date).
bool isDateFormat(const QString& code);
QString formatValue(double value, const QString& code);
QString formatDate(const QDateTime& when, const QString& code);
// The displayed text of a cell.
QString displayText(const Cell& cell);

// Serial dates of the 1900 system as the spreadsheet counts them: serial 1 is
// 1900-01-01, 60 the 29 February 1900 the system counts, 61 1900-03-01 (day 0
// is then 1899-12-30); fractions are the time. A workbook in the 1904 system
// stores serials kDays1904 smaller.
constexpr double kLeapDay1900 = 60;
constexpr double kFirstOfMarch1900 = 61;
constexpr double kDays1904 = 1462;
QDateTime dateFromSerial(double serial);
double serialFromDate(const QDateTime& when);

}  // namespace zbt::workbook
