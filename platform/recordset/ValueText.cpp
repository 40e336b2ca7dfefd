#include "platform/recordset/ValueText.h"

#include <QRegularExpression>
#include <cmath>

namespace zbt::recordset {

std::optional<double> parseNumber(QStringView text) {
  QString t = text.trimmed().toString();
  if (t.isEmpty()) return std::nullopt;
  if (!t.contains(QLatin1Char('.')) && t.count(QLatin1Char(',')) == 1) t.replace(QLatin1Char(','), QLatin1Char('.'));
  if (t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
  static const QRegularExpression re(QStringLiteral(R"(^-?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$)"));
  if (!re.match(t).hasMatch()) return std::nullopt;
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok) return std::nullopt;
  return v;
}

namespace {

std::optional<QTime> parseTime(const QString& t) {
  if (t.isEmpty()) return QTime(0, 0);
  static const QRegularExpression re(
      QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,6}))?)?\s*([aApP]\.?\s*[mM]\.?)?$)"));
  const auto m = re.match(t);
  if (!m.hasMatch()) return std::nullopt;
  int h = m.captured(1).toInt();
  const int mi = m.captured(2).toInt(), s = m.captured(3).toInt();
  const int ms = m.captured(4).isEmpty() ? 0 : m.captured(4).left(3).leftJustified(3, QLatin1Char('0')).toInt();
  const QString ampm = m.captured(5).toLower();
  if (!ampm.isEmpty()) {
    if (h < 1 || h > 12) return std::nullopt;
    if (ampm.startsWith(QLatin1Char('p')) && h != 12) h += 12;
    if (ampm.startsWith(QLatin1Char('a')) && h == 12) h = 0;
  }
  QTime time(h, mi, s, ms);
  if (!time.isValid()) return std::nullopt;
  return time;
}

std::optional<QDate> parseDate(const QString& t) {
  static const QRegularExpression yearFirst(QStringLiteral(R"(^(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})$)"));
  static const QRegularExpression dayFirst(QStringLiteral(R"(^(\d{1,2})[-/.](\d{1,2})[-/.](\d{2}|\d{4})$)"));
  QDate d;
  if (auto m = yearFirst.match(t); m.hasMatch()) {
    d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  } else if (auto m2 = dayFirst.match(t); m2.hasMatch()) {
    int y = m2.captured(3).toInt();
    if (m2.captured(3).size() == 2) y += y < 30 ? 2000 : 1900;  // VB's two-digit year window
    d = QDate(y, m2.captured(2).toInt(), m2.captured(1).toInt());
  }
  if (!d.isValid()) return std::nullopt;
  return d;
}

}  // namespace

std::optional<QDateTime> parseDateTime(QStringView text) {
  QString t = text.trimmed().toString();
  if (t.isEmpty()) return std::nullopt;
  t.replace(QLatin1Char('T'), QLatin1Char(' '));
  const qsizetype space = t.indexOf(QLatin1Char(' '));
  const QString datePart = space < 0 ? t : t.left(space);
  const QString timePart = space < 0 ? QString() : t.mid(space + 1).trimmed();
  if (auto d = parseDate(datePart)) {
    if (auto tm = parseTime(timePart)) return QDateTime(*d, *tm, Qt::UTC);
    return std::nullopt;
  }
  if (space < 0) {
    if (auto tm = parseTime(t)) return QDateTime(QDate(1899, 12, 30), *tm, Qt::UTC);  // a bare time, as VB holds it
  }
  return std::nullopt;
}

qint64 dateTimeKey(const QDate& date, const QTime& time) {
  const qint64 day = date.isValid() ? date.toJulianDay() : 0;
  const qint64 ms = time.isValid() ? time.msecsSinceStartOfDay() : 0;
  return day * kMsPerDay + ms;
}

QDateTime dateTimeFromKey(qint64 key) {
  qint64 day = key / kMsPerDay, ms = key % kMsPerDay;
  if (ms < 0) {
    ms += kMsPerDay;
    --day;
  }
  return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

QDateTime dateTimeFromOle(double days) {
  const QDate base(1899, 12, 30);
  const double whole = std::floor(days);
  // VB's negative dates keep the time as a positive fraction of the day.
  const double frac = std::fabs(days - (days < 0 ? std::ceil(days) : whole));
  const qint64 wholeDays = days < 0 ? qint64(std::ceil(days)) : qint64(whole);
  const int ms = int(std::llround(frac * kMsPerDay));
  return QDateTime(base.addDays(wholeDays), QTime(0, 0), Qt::UTC).addMSecs(ms);
}

double oleFromDateTime(const QDateTime& dt) {
  const qint64 days = QDate(1899, 12, 30).daysTo(dt.date());
  const double frac = double(dt.time().msecsSinceStartOfDay()) / kMsPerDay;
  return days < 0 ? double(days) - frac : double(days) + frac;
}

}  // namespace zbt::recordset
