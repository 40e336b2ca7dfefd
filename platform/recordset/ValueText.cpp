/*
 * Converts between text, date-times, comparable keys and serial numbers. Parsing is left to the
 * platform/vb functions, and date-times are returned with their clock reading unchanged and marked
 * UTC.
 */
#include "platform/recordset/ValueText.h"

#include <cmath>

#include "platform/vb/Dates.h"
#include "platform/vb/Numbers.h"

namespace zbt::recordset {

namespace {

QDateTime naive(const QDateTime& dt) { return QDateTime(dt.date(), dt.time(), Qt::UTC); }

}  // namespace

std::optional<double> parseNumber(QStringView text) {
  const auto n = zbt::vb::parseNumber(text);
  if (!n) return std::nullopt;
  const double v = n->toDouble();
  // An infinite or NaN result counts as no number.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<QDateTime> parseDateTime(QStringView text) {
  QString t = text.trimmed().toString();
  if (t.size() > 10 && t.at(10) == u'T' && t.at(4) == u'-') t[10] = u' ';  // ISO form of persisted files
  const auto d = zbt::vb::parseDate(t);
  if (!d || !d->isValid()) return std::nullopt;
  return naive(*d);
}

qint64 dateTimeKey(const QDate& date, const QTime& time) {
  // An invalid date counts as day 0 and an invalid time as midnight. Day 2 at 01:00 gives 2 *
  // 86400000 + 3600000 = 176400000.
  const qint64 day = date.isValid() ? date.toJulianDay() : 0;
  const qint64 ms = time.isValid() ? time.msecsSinceStartOfDay() : 0;
  return day * kMsPerDay + ms;
}

QDateTime dateTimeFromKey(qint64 key) {
  qint64 day = key / kMsPerDay, ms = key % kMsPerDay;
  // Division truncates toward zero, so a negative key needs a day borrowed: -1 becomes day -1 with
  // 86399999 ms.
  if (ms < 0) {
    ms += kMsPerDay;
    --day;
  }
  return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

QDateTime dateTimeFromOle(double days) { return naive(zbt::vb::fromOADate(days)); }

double oleFromDateTime(const QDateTime& dt) {
  return zbt::vb::toOADate(QDateTime(dt.date(), dt.time()));
}

}  // namespace zbt::recordset
