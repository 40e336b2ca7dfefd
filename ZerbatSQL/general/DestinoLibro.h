#pragma once
// Where a new workbook goes: the save dialog, opened in the program folder's
// "Excel" folder with the proposed name, asked once more when the chosen
// file exists (a workbook the user already has is never overwritten). What
// is written is always a new .xlsx, so a name chosen with another ending is
// given ".xlsx" in its place.
#include <QString>

// The path to write, or "" when either dialog was cancelled.
QString ElegirDestinoLibro(const QString& titulo, const QString& propuesto);
