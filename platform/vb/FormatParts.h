#pragma once
// Inside Format: the sections of a picture and the kind it describes.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstddef>

namespace zbt::vb::detail {

enum class PictureKind { Number, Date, Text, Literal };

// Sections separated by ";" outside quotes and escapes.
QStringList splitSections(const QString& picture);
PictureKind pictureKind(const QString& picture);

// A number that is not negative as its decimal digits: digits × 10^exponent.
struct DecimalDigits {
  QString digits;
  int exponent = 0;
  // A double by its 15 significant digits, the ones the original rounded on.
  static DecimalDigits of(double value);
};

// One number section applied to a value that is not negative: a double
// rounded on its 15 significant digits, or an exact number on every digit.
QString applyNumberSection(double value, const QString& section);
QString applyNumberSection(DecimalDigits value, const QString& section);
QString applyDatePicture(const QDateTime& value, const QString& picture);
QString applyTextPicture(const QString& value, const QString& picture);

// A table of named pictures and the lookup of a name in it (any case); "" when missing.
struct NamedPicture {
  const char* name;
  const char* picture;
};
template <std::size_t N>
QString lookupNamed(const NamedPicture (&table)[N], const QString& name) {
  for (const NamedPicture& n : table)
    if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) return QString::fromUtf8(n.picture);
  return {};
}

// Named formats (any case); "" when the name is none of them.
QString namedNumberPicture(const QString& name);
QString namedDatePicture(const QString& name, const QDateTime& value);

}  // namespace zbt::vb::detail
