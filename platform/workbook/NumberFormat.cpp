/*
 * Produces the text a cell shows and converts between dates and serial numbers. formatValue is the
 * hub: it sends plain codes to general, otherwise splits the code into sections, picks one by the
 * sign of the value, breaks it into tokens and hands those to the date or the number formatter.
 * displayText and formatDate both lead into it, dates travelling as serials. The minus sign of a
 * formatted number is added in formatValue, since formatNumberSection lays out its digits from the
 * absolute value.
 */
#include "platform/workbook/NumberFormat.h"

#include "platform/vb/Regional.h"

#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>
#include <QStringList>
#include <cmath>

namespace zbt::workbook {
namespace {

// The program's one regional setting gives the marks and the names.
QChar decimalMark() { return vb::regional().decimal; }
QChar groupMark() { return vb::regional().thousands; }

// Splits a code into its sections at ";" outside quotes, brackets and escapes.
QStringList sections(const QString& code) {
  // Starting with one empty section means a code without ";" still yields one, so parts[0] and
  // first() are valid for the callers.
  QStringList out{QString()};
  bool quoted = false;
  int bracket = 0;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar ch = code[i];
    // The escape and its character are copied together, so "\;" doesn't split the code; tokenize
    // resolves it later.
    if (ch == u'\\' && !quoted && i + 1 < code.size()) {
      out.last() += ch;
      out.last() += code[++i];
      continue;
    }
    if (ch == u'"') quoted = !quoted;
    if (!quoted && ch == u'[') ++bracket;
    if (!quoted && ch == u']') bracket = qMax(0, bracket - 1);
    if (ch == u';' && !quoted && bracket == 0) {
      out.append(QString());
      continue;
    }
    out.last() += ch;
  }
  return out;
}

// One piece of a section: a literal text or a run of format characters.
struct Token {
  bool literal = false;
  QString text;
};

// Breaks a section into literals and format characters; colours, conditions
// and locale tags in brackets are dropped ("[$€-C0A]" leaves its symbol),
// "[h]" stays as elapsed hours.
QList<Token> tokenize(const QString& section) {
  QList<Token> out;
  auto literal = [&out](const QString& text) {
    if (!out.isEmpty() && out.last().literal) out.last().text += text;
    else out.append({true, text});
  };
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar ch = section[i];
    if (ch == u'"') {
      const qsizetype end = section.indexOf(u'"', i + 1);
      literal(section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1));
      // Without a closing quote the rest of the section is literal and the loop ends here.
      i = end < 0 ? section.size() : end;
    } else if (ch == u'\\' && i + 1 < section.size()) {
      literal(section[++i]);
    } else if (ch == u'_' && i + 1 < section.size()) {
      // "_x" leaves a gap as wide as x; one blank stands in for it.
      ++i;
      literal(QStringLiteral(" "));
    } else if (ch == u'*' && i + 1 < section.size()) {
      // "*x" repeats x to fill the column, and a plain text has no column width, so both
      // characters are dropped.
      ++i;
    } else if (ch == u'[') {
      const qsizetype end = section.indexOf(u']', i);
      const QString inside = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
      if (inside.startsWith(u'$')) literal(inside.mid(1).section(u'-', 0, 0));
      else if (QStringLiteral("hms").contains(inside.left(1).toLower())) out.append({false, u'[' + inside.toLower()});
      i = end < 0 ? section.size() : end;
    } else if (QStringLiteral("$-+/():!^&'~{}<>= ").contains(ch)) {
      literal(ch);
    } else {
      // One token per character: "mmm" leaves here as three tokens, and formatDateSection counts
      // them into a run.
      out.append({false, QString(ch)});
    }
  }
  return out;
}

QString withMarks(QString digits, bool group) {
  const qsizetype dot = digits.indexOf(u'.');
  QString intPart = dot < 0 ? digits : digits.left(dot);
  const QString decPart = dot < 0 ? QString() : digits.mid(dot + 1);
  // Works from the right, so positions further left stay valid: "1234567" gets a mark at 4, then
  // at 1, giving "1,234,567". A leading minus would count as a digit, so grouped input must be
  // unsigned.
  if (group)
    for (qsizetype i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, groupMark());
  return decPart.isEmpty() ? intPart : intPart + decimalMark() + decPart;
}

QString general(double v) {
  const double a = std::fabs(v);
  // Zero is excluded because it has no exponent to show. 1234567890123 becomes "1.23457E+12".
  if (a != 0 && (a >= 1e11 || a < 1e-9)) {
    QString s = QString::number(v, 'E', 5);
    const qsizetype e = s.indexOf(u'E');
    QString mant = s.left(e);
    while (mant.contains(u'.') && (mant.endsWith(u'0') || mant.endsWith(u'.'))) mant.chop(1);
    QString exp = s.mid(e + 1);
    const QChar sign = exp[0];
    exp = exp.mid(1);
    while (exp.size() > 2 && exp.startsWith(u'0')) exp.remove(0, 1);
    return withMarks(mant, false) + u'E' + sign + exp;
  }
  const int intDigits = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
  // Keeps about ten digits in all: 1234.5 has 4 before the point, so 6 decimals are written and
  // the spare zeros go below. Values under 1 count as one digit, which also keeps log10 away from
  // 0.
  QString s = QString::number(v, 'f', qMax(0, 10 - intDigits));
  // Zeros are stripped only behind a point, and stripping stops at the point itself, so
  // "100.0000000" ends as "100" and not "1".
  if (s.contains(u'.'))
    while (s.endsWith(u'0') || s.endsWith(u'.')) {
      const bool dot = s.endsWith(u'.');
      s.chop(1);
      if (dot) break;
    }
  if (s == QLatin1String("-0")) s = QStringLiteral("0");
  return withMarks(s, false);
}

bool isDateSection(const QList<Token>& tokens) {
  // One date letter outside the literals is enough. Removing "[" lets "[h]" count, while a quoted
  // word such as "dias" does not.
  for (const Token& t : tokens)
    if (!t.literal && QStringLiteral("ymdhs").contains(QString(t.text).remove(u'[').left(1).toLower())) return true;
  return false;
}

// A number section: digits placeholders, separators, percent, exponent and
// the literals before and after the digits.
QString formatNumberSection(double v, const QList<Token>& tokens) {
  QString prefix, suffix, mid;
  int minInt = 0, minDec = 0, maxDec = 0, expDigits = 0, scale = 0;
  bool group = false, decimals = false, percent = false, sci = false, seenDigit = false, general = false;
  QString pendingCommas;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    const QChar ch = t.text.isEmpty() ? QChar() : t.text[0];
    // A percent sign stays in the text and also multiplies the value by 100 below.
    if (t.literal || ch == u'%') {
      if (ch == u'%' && !t.literal) percent = true;
      (seenDigit ? suffix : prefix) += t.text;
      continue;
    }
    if (t.text.compare(QLatin1String("g"), Qt::CaseInsensitive) == 0) {
      // "General" inside a section spells itself out one letter at a time.
      general = true;
      // Skips the other six letters; the loop's own step passes the "G".
      i += 6;
      seenDigit = true;
      continue;
    }
    if (ch == u'0' || ch == u'#' || ch == u'?') {
      // A comma with a digit placeholder after it groups thousands ("#,##0"); commas still pending
      // at the end divide by 1000 each.
      if (!pendingCommas.isEmpty() && !decimals) group = true;
      pendingCommas.clear();
      if (!suffix.isEmpty() && !sci) { mid += suffix; suffix.clear(); }
      seenDigit = true;
      if (sci) { ++expDigits; continue; }
      // "#" raises just the maximum, the other placeholders the minimum too: "0.0#" gives minDec 1
      // and maxDec 2.
      if (decimals) { ++maxDec; if (ch != u'#') ++minDec; }
      else if (ch != u'#') ++minInt;
    } else if (ch == u'.') {
      decimals = true;
    } else if (ch == u',') {
      if (seenDigit) pendingCommas += ch;
    } else if (ch == u'E' || ch == u'e') {
      sci = true;
      // The sign after E is a literal token; it is skipped because the exponent's own sign is
      // written instead.
      if (i + 1 < tokens.size() && tokens[i + 1].literal) ++i;
    } else if (ch == u'@') {
      (seenDigit ? suffix : prefix) += QString();
    }
  }
  scale = int(pendingCommas.size());
  if (general) return prefix + formatValue(v, QString()) + suffix;
  if (!seenDigit) return prefix + suffix;
  // 12345678 under "0.0,," is divided by 1000 twice, to 12.345678, and shows "12.3"; 0.256 under
  // "0%" becomes 25.6 and shows "26%".
  double a = std::fabs(v) * (percent ? 100 : 1) / std::pow(1000.0, scale);
  QString body;
  if (sci) {
    int exponent = a == 0 ? 0 : int(std::floor(std::log10(a)));
    double mant = a / std::pow(10.0, exponent);
    QString m = QString::number(mant, 'f', maxDec);
    // Rounding can push the mantissa to 10: 9.999 with two decimals reads "10.00", so the exponent
    // goes up by one and the text becomes "1.00".
    if (m.startsWith(QLatin1String("10"))) { ++exponent; m = QString::number(mant / 10, 'f', maxDec); }
    QString e = QString::number(std::abs(exponent)).rightJustified(qMax(1, expDigits), u'0');
    body = withMarks(m, false) + u'E' + (exponent < 0 ? u'-' : u'+') + e;
  } else {
    QString s = QString::number(a, 'f', maxDec);
    qsizetype dot = s.indexOf(u'.');
    // Optional decimals lose their trailing zeros: under "0.##", 2.50 shows "2.5", and 3.00 loses
    // its point too.
    if (dot >= 0) {
      while (s.size() - dot - 1 > minDec && s.endsWith(u'0')) s.chop(1);
      if (s.endsWith(u'.')) s.chop(1);
    }
    dot = s.indexOf(u'.');
    QString intPart = dot < 0 ? s : s.left(dot);
    // Without a required integer digit a lone zero goes: 0.5 under "#.00" shows ".50". Padding
    // follows and comes before grouping, so 5 under "0,000" shows "0,005".
    if (intPart == QLatin1String("0") && minInt == 0) intPart.clear();
    intPart = intPart.rightJustified(minInt, u'0');
    body = withMarks(dot < 0 ? intPart : intPart + s.mid(dot), group);
    if (body.isEmpty()) body = QString();
  }
  return prefix + body + mid + suffix;
}

QString pad2(int n) { return QString::number(n).rightJustified(2, u'0'); }

// dayShown and weekdayShown (0 Sunday), when given, replace the date's own:
// the spreadsheet shows its own day count for January and February 1900.
QString formatDateSection(const QDateTime& given, const QList<Token>& tokens, int dayShown = 0, int weekdayShown = -1) {
  bool fraction = false, ampm = false;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].literal && tokens[i].text == u".") fraction = true;
    // Looked for beforehand because the marker can follow the hours that it switches to the
    // twelve-hour form.
    if (!tokens[i].literal && tokens[i].text.compare(u"a", Qt::CaseInsensitive) == 0) ampm = true;
  }
  // Unless the code has a point, the time is rounded to the nearest second: 10:29:59.999 becomes
  // 10:30:00.499, then 10:30:00. Otherwise a tiny error in the serial would show the minute
  // before.
  const QDateTime when = fraction ? given : given.addMSecs(500).addMSecs(-(given.addMSecs(500).time().msec()));
  const QDate d = when.date();
  const QTime t = when.time();
  const int day = dayShown > 0 ? dayShown : d.day();
  // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0, the first entry of
  // dayNames.
  const int weekday = weekdayShown >= 0 ? weekdayShown : d.dayOfWeek() % 7;
  // Runs of one letter make a field ("mmm"); an "m" run after hours or before
  // seconds is minutes.
  struct Run { QChar letter; int length; QString literal; };
  QList<Run> runs;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    const Token& tk = tokens[i];
    if (tk.literal) { runs.append({QChar(), 0, tk.text}); continue; }
    const QString low = tk.text.toLower();
    // Length -1 marks elapsed time and keeps a following letter from joining the run.
    if (low.startsWith(u'[')) { runs.append({low[1], -1, QString()}); continue; }  // [h] elapsed
    if (low == u"a") {
      // AM/PM or A/P: the letters arrive one by one with "/" literals between.
      qsizetype j = i;
      QString spelled;
      while (j < tokens.size() && spelled.size() < 5) spelled += tokens[j++].text;
      const bool full = spelled.toUpper().startsWith(QLatin1String("AM/PM"));
      runs.append({u'a', full ? 2 : 1, QString()});
      // "AM/PM" is five tokens and "A/P" three; the loop's own step takes the last one.
      i += full ? 4 : 2;
      continue;
    }
    if (!runs.isEmpty() && runs.last().letter == low[0] && runs.last().length > 0) ++runs.last().length;
    else runs.append({low[0], 1, QString()});
  }
  const vb::Regional& names = vb::regional();
  QString out;
  QChar previous;
  for (qsizetype i = 0; i < runs.size(); ++i) {
    const Run& r = runs[i];
    if (r.letter.isNull()) { out += r.literal; continue; }
    QChar letter = r.letter;
    if (letter == u'm') {
      QChar next;
      // Literals have a null letter, so this looks past ":" to the next field: "mm:ss" gives
      // minutes, "mm/yyyy" a month. Minutes go by the letter n from here on.
      for (qsizetype j = i + 1; j < runs.size() && next.isNull(); ++j) next = runs[j].letter;
      if (previous == u'h' || next == u's') letter = u'n';
    }
    const int n = r.length;
    int hour = t.hour();
    // 0 and 12 both show as 12, and 13 as 1.
    if (ampm) { hour %= 12; if (hour == 0) hour = 12; }
    switch (letter.unicode()) {
      case u'y': out += n <= 2 ? pad2(d.year() % 100) : QString::number(d.year()); break;
      case u'm': out += n == 1 ? QString::number(d.month()) : n == 2 ? pad2(d.month())
                     : n == 3 ? names.monthAbbrev[d.month() - 1] : names.monthNames[d.month() - 1]; break;
      case u'd': out += n == 1 ? QString::number(day) : n == 2 ? pad2(day)
                     : n == 3 ? names.dayAbbrev[weekday] : names.dayNames[weekday]; break;
      // Elapsed hours come from the whole serial, days included: 1.5 gives 36.
      case u'h': out += n < 0 ? QString::number(qint64(serialFromDate(when) * 24))
                     : n == 1 ? QString::number(hour) : pad2(hour); break;
      case u'n': out += n == 1 ? QString::number(t.minute()) : pad2(t.minute()); break;
      case u's': out += n == 1 ? QString::number(t.second()) : pad2(t.second()); break;
      case u'a': out += n == 2 ? (t.hour() < 12 ? names.am : names.pm) : (t.hour() < 12 ? names.am : names.pm).left(1); break;
      case u'0': out += QString::number(t.msec() / 100); break;
      case u'.': out += decimalMark(); break;
      default: out += r.letter; break;
    }
    if (letter != u'.' && letter != u'0') previous = letter == u'n' ? u'h' : letter;
  }
  return out;
}

}  // namespace

QString builtinFormatCode(int id) {
  static const QHash<int, QString> codes = {
      {0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"},
      {5, "$#,##0_);($#,##0)"}, {6, "$#,##0_);[Red]($#,##0)"}, {7, "$#,##0.00_);($#,##0.00)"},
      {8, "$#,##0.00_);[Red]($#,##0.00)"}, {9, "0%"}, {10, "0.00%"}, {11, "0.00E+00"},
      {12, "# ?/?"}, {13, "# ?\?/?\?"}, {14, "dd/mm/yyyy"}, {15, "d-mmm-yy"}, {16, "d-mmm"},
      {17, "mmm-yy"}, {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"}, {20, "h:mm"}, {21, "h:mm:ss"},
      {22, "dd/mm/yyyy h:mm"}, {37, "#,##0_);(#,##0)"}, {38, "#,##0_);[Red](#,##0)"},
      {39, "#,##0.00_);(#,##0.00)"}, {40, "#,##0.00_);[Red](#,##0.00)"}, {45, "mm:ss"},
      {46, "[h]:mm:ss"}, {47, "mm:ss.0"}, {48, "##0.0E+0"}, {49, "@"}};
  return codes.value(id, QStringLiteral("General"));
}

bool isDateFormat(const QString& code) {
  if (code.isEmpty() || code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) return false;
  // The first section decides for the whole code.
  return isDateSection(tokenize(sections(code).first()));
}

QString formatValue(double value, const QString& code) {
  if (code.isEmpty() || code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 || code == u"@")
    return general(value);
  const QStringList parts = sections(code);
  QString section = parts[0];
  bool sign = value < 0;
  // A negative section brings its own marks: -1234 under "#,##0_);(#,##0)" shows "(1,234)". An
  // empty one is passed over, and the first section is used with a minus.
  if (value < 0 && parts.size() > 1 && !parts[1].isEmpty()) { section = parts[1]; sign = false; }
  else if (value == 0 && parts.size() > 2 && !parts[2].isEmpty()) section = parts[2];
  const QList<Token> tokens = tokenize(section);
  if (isDateSection(tokens)) {
    // Before 1 March 1900 the spreadsheet counts a 29 February 1900 (serial
    // 60) and, with it, weekdays one behind the calendar's.
    const double whole = std::floor(value);
    // Serial 1 gives weekday 0 (domingo); serial 60 gives day 29 and weekday 59 % 7 = 3
    // (miércoles). For the other serials the 0 leaves the date's own day in place.
    if (whole >= 1 && whole < kFirstOfMarch1900)
      return formatDateSection(dateFromSerial(value), tokens, whole == kLeapDay1900 ? 29 : 0, int(whole - 1) % 7);
    return formatDateSection(dateFromSerial(value), tokens);
  }
  const QString text = formatNumberSection(value, tokens);
  // Keeps a value that rounds to zero from showing a minus: -0.001 under "0.00" gives "0.00".
  const bool allZero = !text.contains(QRegularExpression(QStringLiteral("[1-9]")));
  return sign && !allZero ? u'-' + text : text;
}

QString formatDate(const QDateTime& when, const QString& code) {
  return formatValue(serialFromDate(when), code);
}

QString displayText(const Cell& cell) {
  switch (cell.type) {
    case CellType::Empty: return QString();
    case CellType::Text:
    case CellType::Error: return cell.value.toString();
    case CellType::Boolean: return cell.value.toBool() ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
    // Formats the stored serial and not the QDateTime, in which serials 59 and 60 are the same
    // day.
    case CellType::Date: return formatValue(cell.serial, cell.numberFormat);
    case CellType::Number: return formatValue(cell.value.toDouble(), cell.numberFormat);
  }
  return QString();
}

// Day 0 is 1899-12-30 from 1 March 1900 on; before it the 1900 system counts
// the 29 February 1900 that never was, so serials 1 to 59 (1 January to
// 28 February 1900) lie one day later than that count. Serial 60, the day
// that never was, reads as 28 February (its text still shows the 29th).
QDateTime dateFromSerial(double serial) {
  static const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
  // Serial 1 becomes 2 days after the origin, which is 1 January 1900; 59 and 60 both land on 28
  // February.
  const double days = serial >= 1 && serial < kLeapDay1900 ? serial + 1 : serial;
  return origin.addMSecs(qint64(std::llround(days * 86400000.0)));
}

double serialFromDate(const QDateTime& when) {
  static const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
  // The clock reading is taken as UTC whatever zone it came with, so daylight saving can't shift
  // the count.
  const QDateTime utc(when.date(), when.time(), Qt::UTC);
  const double days = double(origin.msecsTo(utc)) / 86400000.0;
  // Undoes the shift made in dateFromSerial: 28 February 1900 lies 60 days after the origin and
  // returns 59.
  const bool early = when.date() >= QDate(1900, 1, 1) && when.date() < QDate(1900, 3, 1);
  return early ? days - 1 : days;
}

}  // namespace zbt::workbook
