#pragma once
// How criteria literals and text assigned to typed fields are read: the
// program's own conversions (platform/vb: day-first dates, "." decimal
// point with "," thousands), plus the date key the columns compare by.
#include <QDateTime>
#include <QStringView>
#include <optional>

namespace zbt::recordset {

std::optional<double> parseNumber(QStringView text);
std::optional<QDateTime> parseDateTime(QStringView text);

// A date-time as one comparable number: whole milliseconds since the start
// of the Julian day count. Date-times carry no zone: they come back as
// QDateTime with Qt::UTC so that no daylight-saving rule can move them.
qint64 dateTimeKey(const QDate& date, const QTime& time);
QDateTime dateTimeFromKey(qint64 key);
inline constexpr qint64 kMsPerDay = 86400000;

// Dates as serial numbers (days since 30/12/1899, the time as the fraction).
QDateTime dateTimeFromOle(double days);
double oleFromDateTime(const QDateTime& dt);

}  // namespace zbt::recordset
