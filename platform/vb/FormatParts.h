#pragma once
// Inside Format: the sections of a picture and the kind it describes.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zbt::vb::detail {

enum class PictureKind { Number, Date, Text, Literal };

// Sections separated by ";" outside quotes and escapes.
QStringList splitSections(const QString& picture);
PictureKind pictureKind(const QString& picture);

// One number section applied to a value that is not negative.
QString applyNumberSection(double value, const QString& section);
QString applyDatePicture(const QDateTime& value, const QString& picture);
QString applyTextPicture(const QString& value, const QString& picture);

// Named formats (any case); "" when the name is none of them.
QString namedNumberPicture(const QString& name);
QString namedDatePicture(const QString& name, const QDateTime& value);

}  // namespace zbt::vb::detail
