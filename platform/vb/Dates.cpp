/*
 * Converts between dates and day serials counted from 30 December 1899, and reads dates from text.
 * parseDate splits the text into tokens, gathers date numbers in parts and clock numbers in time,
 * then leaves the choice of day, month and year to dateWithMonthName or dateFromNumbers. IsDate
 * and CDate use it for strings. A date written without a year takes the current one, so its result
 * depends on when it is read.
 */
#include "platform/vb/Dates.h"

#include <QRegularExpression>
#include <cmath>

#include "platform/vb/Numbers.h"
#include "platform/vb/Regional.h"
#include "platform/vb/VbError.h"

namespace zbt::vb {

QDate zeroDate() { return QDate(1899, 12, 30); }

QDateTime fromOADate(double serial) {
  const double days = std::trunc(serial);
  // The sign belongs to the day alone: -1.25 is 29 December 1899 at 06:00, a quarter day after
  // that midnight.
  const double fraction = std::fabs(serial - days);
  const qint64 msecs = std::llround(fraction * 86400000.0);
  QDate d = zeroDate().addDays(static_cast<qint64>(days));
  return QDateTime(d, QTime(0, 0)).addMSecs(msecs);
}

double toOADate(const QDateTime& value) {
  const qint64 days = zeroDate().daysTo(value.date());
  const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
  // Before the zero date the fraction still counts forward from midnight.
  return days >= 0 ? days + fraction : days - fraction;
}

QDateTime toDateTime(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime: return QDateTime(zeroDate(), value.toTime());
    default: return fromOADate(value.toDouble());
  }
}

// 29 becomes 2029 and 30 becomes 1930.
int fullYear(int twoDigits) { return twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits; }

QDate DateSerial(int year, int month, int day) {
  if (year >= 0 && year < 100) year = fullYear(year);
  const int m0 = month - 1;
  // Rounds down for negative m0 as well: month 0 gives m0 -1 and a shift of -1, which is December
  // of the year before.
  const int yearShift = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
  const QDate first(year + yearShift, m0 - yearShift * 12 + 1, 1);
  if (!first.isValid()) return {};
  // Days count on from the first of the month, so day 0 is the last day of the month before.
  const QDate d = first.addDays(day - 1);
  return (d.year() >= 100 && d.year() <= 9999) ? d : QDate();
}

namespace {

struct Part {
  int value = 0;
  int digits = 0;      // 0 for a month name
};

bool validYear(int y) { return y >= 100 && y <= 9999; }

int yearOf(const Part& p) { return p.digits <= 2 ? fullYear(p.value) : p.value; }

QDate makeDate(int y, int m, int d) {
  if (!validYear(y)) return {};
  return QDate(y, m, d);  // invalid when the day or month is out of range
}

QDate dateFromNumbers(const QList<Part>& n) {
  const int thisYear = QDate::currentDate().year();
  if (n.size() == 2) {
    if (n[0].digits >= 3) return makeDate(n[0].value, n[1].value, 1);
    // Tried as day and month, then month and day, then month and year: "3/4" is 3 April, "12/25"
    // is 25 December, "5/2024" is 1 May 2024.
    QDate d = makeDate(thisYear, n[1].value, n[0].value);
    if (!d.isValid()) d = makeDate(thisYear, n[0].value, n[1].value);
    if (!d.isValid()) d = makeDate(yearOf(n[1]), n[0].value, 1);
    return d;
  }
  if (n.size() != 3) return {};
  // A first number that cannot be a day is the year, as in "2024-12-31". Otherwise the day comes
  // first, and month first is tried only when that gives no valid date.
  if (n[0].digits >= 3 || n[0].value > 31) return makeDate(yearOf(n[0]), n[1].value, n[2].value);
  QDate d = makeDate(yearOf(n[2]), n[1].value, n[0].value);
  if (!d.isValid()) d = makeDate(yearOf(n[2]), n[0].value, n[1].value);
  return d;
}

// A month written by name: "31 dic 2024", "dic 31 2024", "diciembre 2024".
QDate dateWithMonthName(const QList<Part>& parts, int monthAt) {
  const int thisYear = QDate::currentDate().year();
  const int month = parts[monthAt].value;
  QList<Part> n = parts;
  n.removeAt(monthAt);
  if (n.size() == 2) return makeDate(yearOf(n[1]), month, n[0].value);
  if (n.size() != 1) return {};
  // After a leading month, a lone number with three or more digits or above 31 is a year, so "dic
  // 2024" is 1 December 2024; "dic 31" is a day of this year.
  if (monthAt == 0 && (n[0].digits >= 3 || n[0].value > 31)) return makeDate(yearOf(n[0]), month, 1);
  return makeDate(thisYear, month, n[0].value);
}

bool isNoiseWord(const QString& w) {
  if (w == QLatin1String("de") || w == QLatin1String("del")) return true;
  const Regional& r = regional();
  return r.dayNames.contains(w) || r.dayAbbrev.contains(w);
}

}  // namespace

std::optional<QDateTime> parseDate(QStringView input) {
  QString text = input.toString().trimmed().toLower();
  static const QRegularExpression meridian(QStringLiteral("\\b([ap])\\.?\\s?m\\.?(?=\\s|$)"));
  // Joins "p.m." and "p. m." into the single word "pm"; the tokens below would split them at the
  // dot.
  text.replace(meridian, QStringLiteral(" \\1m "));
  static const QRegularExpression token(QStringLiteral("(\\d+)|([^\\W\\d_]+)|(:)|([/\\-.,\\s]+)|(.)"));
  QList<Part> parts;
  QList<int> time;
  int meridianKind = 0;  // 1 a.m., 2 p.m.
  bool inTime = false, expectTimeNumber = false;
  int monthAt = -1;
  auto it = token.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    if (!m.captured(1).isEmpty()) {
      // A number of more than five digits becomes a value that the later year, month, day and hour
      // checks all refuse, so toInt never overflows.
      const int v = m.captured(1).size() > 5 ? 100000 : m.captured(1).toInt();
      if (expectTimeNumber) {
        time << v;
        expectTimeNumber = false;
      } else {
        inTime = false;
        parts << Part{v, int(m.captured(1).size())};
      }
    } else if (!m.captured(2).isEmpty()) {
      const QString w = m.captured(2);
      if ((w == QLatin1String("am") || w == QLatin1String("pm") || w == QLatin1String("a") ||
           w == QLatin1String("p")) && !time.isEmpty()) {
        meridianKind = w.startsWith(QLatin1Char('a')) ? 1 : 2;
      } else if (const int month = monthFromName(w); month && monthAt < 0) {
        // This index stays right when an hour is taken off the end of parts, because the month
        // itself is never taken.
        monthAt = int(parts.size());
        parts << Part{month, 0};
      } else if (!isNoiseWord(w)) {
        return std::nullopt;
      }
    } else if (!m.captured(3).isEmpty()) {
      if (expectTimeNumber) return std::nullopt;
      if (!inTime) {
        // The number before the first ":" is the hour.
        if (parts.isEmpty() || parts.last().digits == 0 || !time.isEmpty()) return std::nullopt;
        // In "31/12/2024 10:30" the 10 was stored as a date number first; moving it leaves three
        // parts for the date.
        time << parts.takeLast().value;
        inTime = true;
      }
      expectTimeNumber = true;
    } else if (!m.captured(5).isEmpty()) {
      return std::nullopt;
    } else {
      inTime = false;
    }
  }
  if (expectTimeNumber || time.size() == 1 || time.size() > 3) return std::nullopt;
  QTime t(0, 0);
  if (!time.isEmpty()) {
    int h = time[0];
    if (meridianKind) {
      if (h < 1 || h > 12) return std::nullopt;
      // 12 a.m. becomes 0, 12 p.m. stays 12 and 3 p.m. becomes 15.
      h = (h % 12) + (meridianKind == 2 ? 12 : 0);
    }
    t = QTime(h, time[1], time.size() > 2 ? time[2] : 0);
    if (!t.isValid()) return std::nullopt;
  }
  QDate d;
  if (parts.isEmpty()) {
    if (time.isEmpty()) return std::nullopt;
    // A time alone falls on the zero date, as toDateTime does with a QTime.
    d = zeroDate();
  } else {
    d = monthAt >= 0 ? dateWithMonthName(parts, monthAt) : dateFromNumbers(parts);
  }
  if (!d.isValid()) return std::nullopt;
  return QDateTime(d, t);
}

bool IsDate(const QVariant& value) {
  const int t = value.typeId();
  if (t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime) return true;
  if (t == QMetaType::QString) return parseDate(value.toString()).has_value();
  // Numbers do not count as dates here, although CDate converts them as serials.
  return false;
}

QDateTime CDate(const QVariant& value) {
  const int t = value.typeId();
  if (t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime) return toDateTime(value);
  if (t == QMetaType::QString) {
    if (auto d = parseDate(value.toString())) return *d;
    raiseTypeMismatch();
  }
  if (isEmptyValue(value)) return QDateTime(zeroDate(), QTime(0, 0));
  if (isNullValue(value)) raiseTypeMismatch();
  return fromOADate(CDbl(value));
}

}  // namespace zbt::vb
