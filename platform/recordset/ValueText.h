#pragma once
// Reading numbers and dates out of text, for criteria literals and for text
// assigned to typed fields. Dates read day first ("31/12/2025"), as the
// program's fixed Spanish locale writes them; year-first forms
// ("2025-12-31", "2025/12/31") are read as such; a time may follow.
#include <QDateTime>
#include <QStringView>
#include <optional>

namespace zbt::recordset {

// "12", "-3.5", "1e3", "12,5" (comma as decimal mark when no point).
std::optional<double> parseNumber(QStringView text);
std::optional<QDateTime> parseDateTime(QStringView text);

// A date-time as one comparable number: whole milliseconds since the start
// of the Julian day count. Date-times carry no zone: they come back as
// QDateTime with Qt::UTC so that no daylight-saving rule can move them.
qint64 dateTimeKey(const QDate& date, const QTime& time);
QDateTime dateTimeFromKey(qint64 key);
inline constexpr qint64 kMsPerDay = 86400000;

// A date held as an OLE date number (days since 30/12/1899, time as the
// fraction), as VB converts between numbers and dates.
QDateTime dateTimeFromOle(double days);
double oleFromDateTime(const QDateTime& dt);

}  // namespace zbt::recordset
