// Date pictures and the kind of a picture. Letters are read without regard to
// case, so "DD/MM/YYYY" and "dd/mm/yyyy" are one picture; "m" right after an
// hour, or right before seconds, is minutes ("HH:MM").
#include <QList>

#include "platform/vb/Dates.h"
#include "platform/vb/FormatParts.h"
#include "platform/vb/Regional.h"

namespace zbt::vb::detail {

namespace {

enum class D { Literal, Day, Month, Year, Hour, Minute, Second, Meridian, WeekDay, Week, Quarter, DayOfYear, General };

struct Token {
  D kind;
  int width = 0;   // letters in the run ("dd" = 2)
  QString text;    // literal text, or the meridian pattern
};

bool startsWithCi(const QString& s, qsizetype i, const char* what) {
  return s.mid(i, qsizetype(strlen(what))).compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
}

// Works in two passes: the first cuts the picture into literals and runs of one letter, the second
// turns some months into minutes, which needs the neighbouring tokens to be known already.
QList<Token> tokenize(const QString& s) {
  QList<Token> out;
  for (qsizetype i = 0; i < s.size();) {
    const QChar c = s[i];
    const QChar lc = c.toLower();
    // A quote left open takes the rest of the picture as literal text.
    if (c == QLatin1Char('"')) {
      const qsizetype end = s.indexOf(QLatin1Char('"'), i + 1);
      const qsizetype stop = end < 0 ? s.size() : end;
      out << Token{D::Literal, 0, s.mid(i + 1, stop - i - 1)};
      i = stop + 1;
      continue;
    }
    if (c == QLatin1Char('\\')) {
      if (i + 1 < s.size()) out << Token{D::Literal, 0, QString(s[i + 1])};
      i += 2;
      continue;
    }
    // Tried before the single letters, or the "m" in "am/pm" would be read as a month. The goto
    // leaves this loop and goes on with the outer one, as a continue here would not.
    for (const char* m : {"am/pm", "a/p", "ampm"}) {
      if (startsWithCi(s, i, m)) {
        out << Token{D::Meridian, 0, s.mid(i, qsizetype(strlen(m)))};
        i += qsizetype(strlen(m));
        goto next;
      }
    }
    {
      static const QString letters = QStringLiteral("dmyhnswqc");
      if (letters.contains(lc)) {
        qsizetype j = i;
        while (j < s.size() && s[j].toLower() == lc) ++j;
        const int width = int(j - i);
        // Runs parallel to the letters above: the position of a letter there picks its kind here,
        // so both must change together.
        static const D kinds[] = {D::Day, D::Month, D::Year, D::Hour, D::Minute, D::Second, D::WeekDay,
                                  D::Quarter, D::General};
        D kind = kinds[letters.indexOf(lc)];
        // The width decides between two meanings: "y" is the day of the year but "yy" a year, "w"
        // the day of the week but "ww" the week.
        if (kind == D::Year && width == 1) kind = D::DayOfYear;
        if (kind == D::WeekDay && width >= 2) kind = D::Week;
        out << Token{kind, width, {}};
        i = j;
        continue;
      }
      // Bare separators become the regional ones; quoted or escaped they were taken above and stay
      // as written.
      if (c == QLatin1Char('/')) out << Token{D::Literal, 0, QString(regional().dateSeparator)};
      else if (c == QLatin1Char(':')) out << Token{D::Literal, 0, QString(regional().timeSeparator)};
      else out << Token{D::Literal, 0, QString(c)};
      ++i;
    }
  next:;
  }
  // "m" after an hour or before seconds is minutes.
  D last = D::Literal;
  // Literals are skipped on both sides, so the separator between hour and minute does not matter.
  // In "dd/mm hh:mm:ss" the first "mm" follows a day and precedes an hour and stays a month; the
  // second follows an hour and becomes minutes. "mmm" and longer are never minutes.
  for (qsizetype k = 0; k < out.size(); ++k) {
    Token& t = out[k];
    if (t.kind == D::Literal) continue;
    if (t.kind == D::Month && t.width <= 2) {
      bool beforeSeconds = false;
      for (qsizetype n = k + 1; n < out.size(); ++n) {
        if (out[n].kind == D::Literal) continue;
        beforeSeconds = out[n].kind == D::Second;
        break;
      }
      if (last == D::Hour || beforeSeconds) t.kind = D::Minute;
    }
    last = t.kind;
  }
  return out;
}

QString two(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

// "ampm" gives the regional marks, while the forms with a slash give their own half in the case it
// was typed: "AM/PM" in the afternoon gives "PM", "a/p" gives "p".
QString meridian(const QString& pattern, bool pm) {
  const QString lower = pattern.toLower();
  if (lower == QLatin1String("ampm")) return pm ? regional().pm : regional().am;
  const QStringList halves = pattern.split(QLatin1Char('/'));
  return pm ? halves.value(1) : halves.value(0);
}

// QDate counts Monday as 1 and Sunday as 7, so the remainder by 7 puts Sunday at index 0 of the
// name tables. Five letters stand for the short date and six or more for the long one; those
// pictures hold at most "dddd", so the recursion ends there.
QString dayText(const QDate& d, int width) {
  const Regional& r = regional();
  switch (width) {
    case 1: return QString::number(d.day());
    case 2: return two(d.day());
    case 3: return r.dayAbbrev[d.dayOfWeek() % 7];
    case 4: return r.dayNames[d.dayOfWeek() % 7];
    case 5: return applyDatePicture(QDateTime(d, QTime(0, 0)), namedDatePicture(QStringLiteral("Short Date"), {}));
    default: return applyDatePicture(QDateTime(d, QTime(0, 0)), namedDatePicture(QStringLiteral("Long Date"), {}));
  }
}

QString monthText(const QDate& d, int width) {
  const Regional& r = regional();
  if (width == 1) return QString::number(d.month());
  if (width == 2) return two(d.month());
  return width == 3 ? r.monthAbbrev[d.month() - 1] : r.monthNames[d.month() - 1];
}

}  // namespace

QString applyDatePicture(const QDateTime& value, const QString& picture) {
  const QList<Token> tokens = tokenize(picture);
  // A meridian mark anywhere in the picture, even before the hour, switches the hours to the
  // twelve-hour clock.
  const bool twelveHour = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == D::Meridian; });
  const QDate d = value.date();
  const QTime t = value.time();
  QString out;
  for (const Token& tk : tokens) {
    switch (tk.kind) {
      case D::Literal: out += tk.text; break;
      case D::Day: out += dayText(d, tk.width); break;
      case D::Month: out += monthText(d, tk.width); break;
      case D::Year:
        out += tk.width <= 2 ? two(d.year() % 100) : QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
        break;
      case D::DayOfYear: out += QString::number(d.dayOfYear()); break;
      case D::Hour: {
        int h = t.hour();
        // Midnight and noon both show as 12, and 13 shows as 1.
        if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
        out += tk.width >= 2 ? two(h) : QString::number(h);
        break;
      }
      case D::Minute: out += tk.width >= 2 ? two(t.minute()) : QString::number(t.minute()); break;
      case D::Second: out += tk.width >= 2 ? two(t.second()) : QString::number(t.second()); break;
      case D::Meridian: out += meridian(tk.text, t.hour() >= 12); break;
      case D::WeekDay: out += QString::number(d.dayOfWeek() % 7 + 1); break;
      // Weeks start on Sunday and week 1 is the one holding 1 January. In 2024 that day is a
      // Monday (1), so Saturday 6 January gives (6 + 1 - 1) / 7 + 1 = 1 and Sunday the 7th gives 7
      // / 7 + 1 = 2.
      case D::Week: out += QString::number((d.dayOfYear() + QDate(d.year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1); break;
      case D::Quarter: out += QString::number((d.month() - 1) / 3 + 1); break;
      case D::General: out += applyDatePicture(value, namedDatePicture(QStringLiteral("General Date"), value)); break;
    }
  }
  return out;
}

// Gives an empty text for an unknown name, which callers use as a test. Just "General Date" looks
// at the value, so an invalid one will do for the other names.
QString namedDatePicture(const QString& name, const QDateTime& value) {
  // Minutes are written "n" here, which needs no look at the neighbours, and "de" is quoted
  // because its "d" would be read as a day.
  static const NamedPicture table[] = {
      {"long date", "dddd, d \"de\" mmmm \"de\" yyyy"},
      {"medium date", "dd-mmm-yy"},
      {"short date", "dd/mm/yyyy"},
      {"long time", "h:nn:ss ampm"},
      {"medium time", "hh:nn ampm"},
      {"short time", "hh:nn"},
  };
  if (QString picture = lookupNamed(table, name); !picture.isEmpty()) return picture;
  if (name.compare(QLatin1String("general date"), Qt::CaseInsensitive) != 0) return {};
  // The date alone when there is no time, the time alone on the zero date.
  const bool hasTime = value.isValid() && value.time() != QTime(0, 0);
  // Noon on the zero date shows the time alone, but midnight on it has no time to show and gives
  // the date.
  if (value.isValid() && value.date() == zeroDate() && hasTime) return QStringLiteral("h:nn:ss ampm");
  return hasTime ? QStringLiteral("dd/mm/yyyy h:nn:ss ampm") : QStringLiteral("dd/mm/yyyy");
}

// Quotes and backslashes stay in the pieces, as the readers of a section interpret them again.
// Empty sections are kept so that positions hold their meaning: "0;;x" gives three, and an empty
// picture gives one.
QStringList splitSections(const QString& picture) {
  QStringList out;
  QString current;
  bool quoted = false;
  for (qsizetype i = 0; i < picture.size(); ++i) {
    const QChar c = picture[i];
    if (c == QLatin1Char('"')) quoted = !quoted;
    if (c == QLatin1Char('\\') && i + 1 < picture.size()) {
      current += c;
      current += picture[++i];
      continue;
    }
    if (c == QLatin1Char(';') && !quoted) {
      out << current;
      current.clear();
    } else {
      current += c;
    }
  }
  out << current;
  return out;
}

// A digit place outside quotes settles the kind at once, whatever came before it; otherwise a text
// mark outranks date letters. Quoted and escaped characters do not count, so a picture of quoted
// words alone is Literal.
PictureKind pictureKind(const QString& picture) {
  bool date = false, text = false;
  bool quoted = false;
  for (qsizetype i = 0; i < picture.size(); ++i) {
    const QChar c = picture[i];
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (c == QLatin1Char('\\')) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('0') || c == QLatin1Char('#')) return PictureKind::Number;
    if (QStringLiteral("dmyhnswqc").contains(c.toLower())) date = true;
    if (QStringLiteral("@&<>!").contains(c)) text = true;
  }
  if (date && !text) return PictureKind::Date;
  if (text) return PictureKind::Text;
  return PictureKind::Literal;
}

QString applyTextPicture(const QString& value, const QString& picture) {
  QString literalPart;
  int places = 0;
  bool upper = false, lower = false, leftToRight = false;
  for (QChar c : picture) {
    if (c == QLatin1Char('@') || c == QLatin1Char('&')) ++places;
    else if (c == QLatin1Char('>')) upper = true;
    else if (c == QLatin1Char('<')) lower = true;
    else if (c == QLatin1Char('!')) leftToRight = true;
  }
  QString v = upper ? value.toUpper() : lower ? value.toLower() : value;
  // Without places the value follows the literals whole: ">" just turns it to capitals.
  if (places == 0) {
    for (QChar c : picture)
      if (!QStringLiteral("<>!").contains(c)) literalPart += c;
    return literalPart + v;
  }
  // Places take characters from the right (from the left with "!"); "@" shows a blank when none is left.
  QList<QChar> places_;
  for (QChar c : picture)
    if (!QStringLiteral("<>!").contains(c)) places_ << c;
  QString out(places_.size(), QChar());
  // Filling from the right, "5551234" in "@@@-@@@@" gives "555-1234", and "12" in "@@@@" gets two
  // blanks in front. An "&" with no character left is marked with a null QChar, taken out after
  // the loop.
  qsizetype src = leftToRight ? 0 : v.size() - 1;
  for (qsizetype k = 0; k < places_.size(); ++k) {
    const qsizetype i = leftToRight ? k : places_.size() - 1 - k;
    const QChar s = places_[i];
    if (s != QLatin1Char('@') && s != QLatin1Char('&')) {
      out[i] = s;
      continue;
    }
    const bool have = leftToRight ? src < v.size() : src >= 0;
    if (have) out[i] = v[leftToRight ? src++ : src--];
    else out[i] = s == QLatin1Char('@') ? QLatin1Char(' ') : QChar();
  }
  out.remove(QChar());
  // Characters beyond the places are not lost.
  if (!leftToRight && src >= 0) out.prepend(v.left(src + 1));
  // With "!" the rest goes at the end, otherwise in front: "12345" in "@@@" fills the places with
  // "345" and gets "12" back before them.
  if (leftToRight && src < v.size()) out += v.mid(src);
  return out;
}

}  // namespace zbt::vb::detail
