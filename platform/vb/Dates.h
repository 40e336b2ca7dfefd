#pragma once
// Dates read and written as the original language did: day first, two-digit
// years 00-29 as 2000-2029 and 30-99 as 1930-1999, and the serial date number
// (days since 30 December 1899, the time as the fraction).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace zbt::vb {

QDateTime fromOADate(double serial);
double toOADate(const QDateTime& value);
// The day the serial number 0 stands for; a time alone is a time of that day.
QDate zeroDate();

// A date or time held in a QVariant (QDate, QDateTime, QTime, or a serial number).
QDateTime toDateTime(const QVariant& value);

// The reading of a date text: numbers or month names (Spanish or English)
// separated by "/", "-", ".", "," or blanks, day first ("31/12/2024"), year
// first when the first number has three or four digits ("2024-12-31"), month
// first when day first makes no date ("12/31/2024"), with an optional time
// ("10:30", "10:30:15 p.m."). A bare number is not a date.
std::optional<QDateTime> parseDate(QStringView text);

bool IsDate(const QVariant& value);
// Raises error 13 when the value is not a date.
QDateTime CDate(const QVariant& value);

// The year a two-digit year stands for.
int fullYear(int twoDigits);
// A date from parts that may overflow (month 13 is January of the next year,
// day 0 the last day of the month before); an invalid QDate when out of range.
QDate DateSerial(int year, int month, int day);

}  // namespace zbt::vb
