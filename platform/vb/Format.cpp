#include "platform/vb/Format.h"

#include "platform/vb/Decimal.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/vb/Dates.h"
#include "platform/vb/FormatParts.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Currency.h"

namespace zbt::vb {

using namespace detail;

namespace {

QString formatFlag(double value, const QString& name) {
  struct Pair {
    const char* name;
    const char* yes;
    const char* no;
  };
  static const Pair pairs[] = {{"yes/no", "Sí", "No"}, {"true/false", "Verdadero", "Falso"},
                               {"on/off", "Activado", "Desactivado"}};
  for (const Pair& p : pairs) {
    if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
      return QString::fromUtf8(value != 0 ? p.yes : p.no);
  }
  return {};
}

bool isDateValue(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

// An exact number (an amount, a decimal column, a numeric text) under a
// picture of numbers, every digit it has taken as it is: through a double an
// amount of sixteen digits or more shows another number. The General Number,
// the flags and the date pictures give nothing here: they read the value as
// a double, as the original did.
std::optional<QString> formatExact(bool negative, const DecimalDigits& magnitude, const QString& format) {
  if (format.isEmpty() || format.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0 ||
      !formatFlag(0, format).isEmpty())
    return std::nullopt;
  QString picture = namedNumberPicture(format);
  if (picture.isEmpty()) {
    if (pictureKind(format) != PictureKind::Number || !namedDatePicture(format, {}).isEmpty()) return std::nullopt;
    picture = format;
  }
  const QStringList sections = splitSections(picture);
  auto section = [&](int i) { return i < sections.size() && !sections[i].isEmpty() ? sections[i] : QString(); };
  const bool zero = std::all_of(magnitude.digits.cbegin(), magnitude.digits.cend(), [](QChar c) { return c == u'0'; });
  if (negative && !zero && !section(1).isEmpty()) return applyNumberSection(magnitude, section(1));
  if (zero && !section(2).isEmpty()) return applyNumberSection(magnitude, section(2));
  QString out = applyNumberSection(magnitude, sections.value(0));
  const bool showsDigit = std::any_of(out.cbegin(), out.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
  return (negative && showsDigit) ? QLatin1Char('-') + out : out;
}

// The digits of an exact number held in a QVariant (Currency or Decimal).
std::optional<QString> formatExact(const QVariant& value, const QString& format) {
  const auto d = exactDecimal(value);
  if (!d) return std::nullopt;
  return formatExact(d->negative(), {QString::fromLatin1(d->digits()), -d->scale()}, format);
}

}  // namespace

QString formatNumber(double value, const QString& format) {
  if (format.isEmpty() || format.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0)
    return CStr(value);
  if (QString flag = formatFlag(value, format); !flag.isEmpty()) return flag;
  QString picture = namedNumberPicture(format);
  if (picture.isEmpty()) {
    const PictureKind kind = pictureKind(format);
    if (kind == PictureKind::Date || namedDatePicture(format, {}).size()) return formatDate(fromOADate(value), format);
    picture = format;
  }
  const QStringList sections = splitSections(picture);
  auto section = [&](int i) { return i < sections.size() && !sections[i].isEmpty() ? sections[i] : QString(); };
  if (value < 0 && !section(1).isEmpty()) return applyNumberSection(-value, section(1));
  if (value == 0 && !section(2).isEmpty()) return applyNumberSection(0, section(2));
  QString out = applyNumberSection(std::fabs(value), sections.value(0));
  // A negative value that rounds to nothing shows no sign. A plain scan: a
  // pattern built here was compiled again for every number shown.
  const bool showsDigit = std::any_of(out.cbegin(), out.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
  return (value < 0 && showsDigit) ? QLatin1Char('-') + out : out;
}

QString formatDate(const QDateTime& value, const QString& format) {
  QString picture = format.isEmpty() ? QStringLiteral("General Date") : format;
  if (QString named = namedDatePicture(picture, value); !named.isEmpty()) picture = named;
  else if (format.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0 ||
           !namedNumberPicture(format).isEmpty() || !formatFlag(1, format).isEmpty() ||
           pictureKind(format) == PictureKind::Number)
    return formatNumber(toOADate(value), format);
  return applyDatePicture(value, splitSections(picture).value(0));
}

QString Format(const QVariant& value, const QString& format) {
  if (isNullValue(value)) {
    const QStringList sections = splitSections(format);
    return sections.size() >= 4 ? applyNumberSection(0, sections[3]) : QString();
  }
  if (isEmptyValue(value)) return {};
  if (isDateValue(value)) return formatDate(toDateTime(value), format);
  if (value.typeId() == QMetaType::QString) {
    const QString text = value.toString();
    if (auto n = parseNumber(text)) {
      if (format.isEmpty()) return text;
      // A power of ten beyond any number stored goes as a double does.
      if (std::abs(n->exponent) <= 400)
        if (auto exact = formatExact(n->negative, {QString::fromLatin1(n->digits), n->exponent}, format)) return *exact;
      if (pictureKind(format) != PictureKind::Text) return formatNumber(n->toDouble(), format);
    } else if (auto d = parseDate(text); d && !format.isEmpty() && pictureKind(format) != PictureKind::Text) {
      return formatDate(*d, format);
    }
    // Text that is neither number nor date comes back as it is, unless the picture is for text.
    if (format.isEmpty() || pictureKind(format) != PictureKind::Text) return text;
    return applyTextPicture(text, splitSections(format).value(0));
  }
  if (value.typeId() == QMetaType::Bool) {
    if (format.isEmpty()) return value.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    return formatNumber(value.toBool() ? -1 : 0, format);
  }
  // An amount without a picture shows every digit it has (no trailing zeros).
  if (format.isEmpty() && isExactNumber(value)) {
    QString text = exactDecimal(value)->toString();
    if (text.contains(u'.')) {
      while (text.endsWith(u'0')) text.chop(1);
      if (text.endsWith(u'.')) text.chop(1);
    }
    return text;
  }
  if (isExactNumber(value)) {
    if (auto exact = formatExact(value, format)) return *exact;
    if (format.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0) return Format(value);
  }
  return formatNumber(CDbl(value), format);
}

}  // namespace zbt::vb
