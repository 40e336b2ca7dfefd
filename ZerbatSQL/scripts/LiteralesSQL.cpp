/*
 * Turns column values into the SQL text that goes into a statement. ValorEscrito writes the new
 * value, choosing the form by the column's type, while ValorLlave writes the old value mostly by
 * what the variant itself holds, so that the comparison meets the stored value. Both test for null
 * and for binary data before any conversion, and the helpers above them end in the quoting
 * functions of zbt::ado or in digits made from a number.
 */
#include "LiteralesSQL.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

#include "CampoBD.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace {

bool esEntero(const QVariant& v) { return zbt::vb::isWholeNumber(v); }

bool esReal(const QVariant& v) { return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float; }
bool esFecha(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

// A null QString is swapped for an empty one, so ValorSQL receives a text that is not null.
QString texto(const QString& t) { return zbt::ado::ValorSQL(t.isNull() ? QStringLiteral("") : t); }

QString binario(const QByteArray& b) { return zbt::ado::LiteralBinario(b); }

// A plain number, or NULL when the text is none (never raw outside text).
QString numero(const QString& t) { return zbt::ado::NumeroSQL(t); }

QString textoReal(double d, int decimales) {
  // When CStr answers in scientific notation, the number is written out with the column's decimals
  // instead: 1e20 with 2 decimals gives "100000000000000000000.00".
  const QString t = zbt::vb::CStr(d);
  return t.contains(QLatin1Char('E')) ? QString::number(d, 'f', std::max(decimales, 0)) : t;
}

QString textoEntero(const QVariant& v) {
  // Unsigned values have their own path because those above 9223372036854775807 do not fit a
  // signed 64-bit integer.
  if (v.typeId() == QMetaType::ULongLong) return QString::number(v.toULongLong());
  return QString::number(v.toLongLong());
}

// The text form of a value written into a text column.
QString textoDe(const QVariant& v) {
  // True is -1, as in Visual Basic; the other helpers here write it the same way.
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
  if (esEntero(v)) return textoEntero(v);
  if (esReal(v)) return zbt::vb::CStr(v.toDouble());
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  if (v.typeId() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("hh:mm:ss"));
  if (v.typeId() == QMetaType::QDateTime) {
    const QDateTime dt = v.toDateTime();
    // A time of exactly midnight counts as no time, and the date is written alone.
    return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                    : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  }
  return v.toString();
}

// Dates and times as the server reads them, exactly (fractions kept).
QString fechaExacta(const QVariant& v) { return zbt::ado::Literal(v); }

// A value of a column whose type writes no separator (blobs, types the
// model does not know): by what the value holds.
QString sinSeparador(const QVariant& v) {
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
  if (esEntero(v)) return textoEntero(v);
  if (esReal(v) || zbt::vb::isExactNumber(v)) return zbt::ado::Literal(v);
  if (esFecha(v)) return fechaExacta(v);
  return texto(v.toString());
}

QString numeroEntero(const QVariant& v) {
  // Integers skip the trip through double below, which would lose digits above 2^53.
  if (esEntero(v)) return textoEntero(v);
  double d = 0;
  try {
    d = zbt::vb::CDbl(v);
  } catch (const zbt::vb::VbError&) {
    return numero(v.toString());
  }
  // Halves go to the even neighbour: 2.5 is written as 2 and 3.5 as 4.
  return QString::number(static_cast<qint64>(zbt::vb::roundHalfEven(d)));
}

QString numeroDecimal(const QVariant& v, int decimales) {
  if (esEntero(v)) return textoEntero(v);
  const QString t = esReal(v) ? textoReal(v.toDouble(), decimales) : v.toString();
  // The text is brought to "." as decimal mark before numero checks it.
  return numero(NormalizarNumero(t, QStringLiteral(".")));
}

QString fecha(const CampoBD& c, const QVariant& v) {
  // A value that cannot be read as a date is written as a quoted text, not as NULL.
  if (!zbt::vb::IsDate(v)) return texto(textoDe(v));
  const QDateTime dt = zbt::vb::CDate(v);
  QString t = FechaSQL(dt);
  // A date-and-time column keeps the time of day it is given.
  const bool conHora = c.TipoBase() == QLatin1String("DATETIME") || c.TipoBase() == QLatin1String("TIMESTAMP");
  // 14:30 on a DATETIME column is appended as " 14:30:00"; midnight adds nothing, and other column
  // types get the date alone.
  if (conHora && dt.time() != QTime(0, 0)) t += QLatin1Char(' ') + dt.time().toString(QStringLiteral("hh:mm:ss"));
  return texto(t);
}

QString logico(const QVariant& v) {
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
  // An integer keeps its own value, so 1 is written as 1 and not as -1; CBool is left for values
  // that are not numeric.
  if (esEntero(v)) return textoEntero(v);
  if (zbt::vb::IsNumeric(v)) return numeroEntero(v);
  return zbt::vb::CBool(v) ? QStringLiteral("-1") : QStringLiteral("0");
}

}  // namespace

double ValorReal(const QVariant& v, const QString& columna) {
  double d = 0;
  if (v.typeId() == QMetaType::QString) {
    const QString t = v.toString().trimmed();
    // The mark is looked for in the part before the first "e" or "E", while the whole text is
    // parsed later. For "2,5e3" the mantissa is "2,5"; with "," as its mark the result is 2500.
    qsizetype exponente = t.size();
    for (const char marca : {'e', 'E'})
      if (const qsizetype i = t.indexOf(QLatin1Char(marca)); i >= 0) exponente = std::min(exponente, i);
    const QString mantisa = t.left(exponente);
    const QChar marca = MarcaDecimal(mantisa);
    // Thousands marks only: the other mark is the (absent) decimal point.
    const QChar decimal = !marca.isNull() ? marca : mantisa.contains(u'.') ? u',' : u'.';
    const auto leido = zbt::vb::parseNumber(t, decimal, decimal == u'.' ? u',' : u'.');
    if (!leido) zbt::vb::raiseTypeMismatch();
    d = leido->toDouble();
  } else {
    d = zbt::vb::CDbl(v);
  }
  // An infinity or NaN has no numeric literal in SQL, so it stops here with an error.
  if (!std::isfinite(d))
    throw zbt::vb::VbError(zbt::vb::kOverflow, QStringLiteral("El valor < ") + v.toString() +
                                                   QStringLiteral(" > no cabe en el campo [") + columna +
                                                   QStringLiteral("]"));
  return d;
}

QString ValorEscrito(const CampoBD& c) {
  const QVariant& v = c.ValorNew();
  // A copied value goes back exactly as it was stored.
  if (c.EsValorGuardado()) return zbt::ado::Literal(v);
  // Null is settled before the type branches, so none of them has to convert it.
  if (zbt::vb::isNullOrEmpty(v)) return QStringLiteral("NULL");
  if (v.typeId() == QMetaType::QByteArray) return binario(v.toByteArray());
  // Tested before the kNumero branch, which rounds to a whole number when the column has no
  // decimals.
  if (c.EsReal()) return zbt::ado::LiteralNumero(ValorReal(v, c.Nombre));
  if (c.TipoZbt == tipos::kNumero)
    return c.LargoDecimales < 1 ? numeroEntero(v) : numeroDecimal(v, c.LargoDecimales);
  if (c.TipoZbt == tipos::kFecha) return fecha(c, v);
  if (c.TipoZbt == tipos::kLogico) return logico(v);
  // Without a separator the column type gives no form, so the value's own type decides.
  if (c.Sep.isEmpty()) return sinSeparador(v);
  return texto(textoDe(v));
}

QString ValorLlave(const CampoBD& c) {
  const QVariant& v = c.ValorOld();
  if (zbt::vb::isNullOrEmpty(v)) return QStringLiteral("NULL");
  if (v.typeId() == QMetaType::QByteArray) return binario(v.toByteArray());
  // These types and the ones below are written as they are, without the rounding or date trimming
  // that ValorEscrito applies.
  if (v.typeId() == QMetaType::Bool || esEntero(v)) return sinSeparador(v);
  if (esReal(v) || zbt::vb::isExactNumber(v)) return zbt::ado::Literal(v);
  if (esFecha(v)) return fechaExacta(v);
  const QString t = v.toString();
  // A text that is a plain number goes bare if the column writes no separator; other texts are
  // quoted.
  if (c.Sep.isEmpty() && numero(t) != QLatin1String("NULL")) return numero(t);
  return texto(t);
}
