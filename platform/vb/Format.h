#pragma once
// Format as the original language had it, with the program's fixed regional
// setting: named formats ("General Number", "Currency", "Fixed", "Standard",
// "Percent", "Scientific", "Yes/No", "True/False", "On/Off", "General Date",
// "Long Date", "Medium Date", "Short Date", "Long Time", "Medium Time",
// "Short Time") and pictures of numbers ("#,##0.00", "0.00%", "0.00E+00", up
// to four sections separated by ";"), of dates ("dd/mmm/yyyy", "DD/MM/YYYY",
// "HH:MM", "hh:mm:ss AM/PM") and of text ("@", "&", "<", ">").
#include <QString>
#include <QVariant>

namespace zbt::vb {

// A text that reads as a number is formatted as a number, one that reads as a
// date as a date; Empty and Null give "" (or Null's fourth section).
QString Format(const QVariant& value, const QString& format = QString());

// The pieces Format is made of, for callers that already know the kind.
QString formatNumber(double value, const QString& format);
QString formatDate(const QDateTime& value, const QString& format);

}  // namespace zbt::vb
