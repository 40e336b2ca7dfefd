#pragma once
// How the posting writes its values into SQL and reads the document's: all
// through the one literal module.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "libs/ZbtAdoDB/Literales.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"

namespace contab {

// Texts are written as texts: an empty one is '' (never NULL), as the
// posting always stored them.
inline QString V(const QString& texto) { return zbt::ado::ValorSQL(texto.isNull() ? QStringLiteral("") : texto); }
inline QString Monto(zbt::vb::Currency c) { return zbt::ado::Literal(QVariant::fromValue(c)); }
// A date column read as a date or a date and time, written 'YYYY/MM/DD'.
inline QString Fecha(const QVariant& v) {
  const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
  return zbt::ado::LiteralFecha(d, {u'/'});
}
using zbt::vb::isNullOrEmpty;
inline zbt::vb::Currency Uno() { return zbt::vb::Currency::fromRaw(zbt::vb::Currency::kScale); }
using zbt::vb::kCrLf;

}  // namespace contab
