/*
 * Turns typed values into SQL literal text. Literal picks the form by the type the variant holds,
 * and the per-type functions can also be called directly. Invalid dates and times and non-finite
 * numbers become NULL, unquoted. The form's separator and quote choice reach dates and times
 * through shared helpers, while numbers, flags and bytes ignore it.
 */
#include "libs/ZbtAdoDB/Literales.h"

#include <charconv>
#include <cmath>

#include "platform/vb/Decimal.h"

namespace zbt::ado {

namespace {

QString citado(const QString& texto, const FormaLiteral& forma) {
  return forma.conComillas ? u'\'' + texto + u'\'' : texto;
}

QString textoHora(const QTime& t) {
  // Milliseconds appear only when not zero: 08:05:00 stays short, while 7 ms more gives
  // 08:05:00.007.
  return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

QString textoFecha(const QDate& d, const FormaLiteral& forma) {
  const QString sep(forma.separadorFecha);
  return d.toString(QStringLiteral("yyyy") + sep + QStringLiteral("MM") + sep + QStringLiteral("dd"));
}

}  // namespace

QString LiteralLogico(bool valor) { return valor ? QStringLiteral("-1") : QStringLiteral("0"); }

QString LiteralNumero(double valor) {
  if (!std::isfinite(valor)) return QStringLiteral("NULL");
  char buffer[64];
  // Without a precision argument to_chars writes the shortest text that reads back to the same
  // double, in no locale, and 64 characters are ample for it. It adds no terminator, so the length
  // comes from r.ptr.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, valor);
  return QString::fromLatin1(buffer, r.ptr - buffer);
}

QString LiteralFecha(const QDate& fecha, const FormaLiteral& forma) {
  if (!fecha.isValid()) return QStringLiteral("NULL");
  return citado(textoFecha(fecha, forma), forma);
}

QString LiteralHora(const QTime& hora, const FormaLiteral& forma) {
  if (!hora.isValid()) return QStringLiteral("NULL");
  return citado(textoHora(hora), forma);
}

QString LiteralFechaHora(const QDateTime& fechaHora, const FormaLiteral& forma) {
  if (!fechaHora.isValid()) return QStringLiteral("NULL");
  return citado(textoFecha(fechaHora.date(), forma) + u' ' + textoHora(fechaHora.time()), forma);
}

QString LiteralBinario(const QByteArray& bytes) {
  if (bytes.isEmpty()) return QStringLiteral("''");
  // Two digits per byte: the bytes 0A FF give X'0AFF'.
  return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex().toUpper()) + u'\'';
}

QString Literal(const QVariant& v, const FormaLiteral& forma) {
  // A null QString is let through here and settled with the texts at the end; other null values
  // stop as NULL.
  if (!v.isValid() || (v.isNull() && v.typeId() != QMetaType::QString)) return QStringLiteral("NULL");
  const int tipo = v.typeId();
  // Flags leave before the number tests, so true is written -1.
  if (tipo == QMetaType::Bool) return LiteralLogico(v.toBool());
  // Unsigned 64-bit values take their own conversion, since those above 9223372036854775807 do not
  // fit in a signed one.
  if (vb::isWholeNumber(v)) return tipo == QMetaType::ULongLong || tipo == QMetaType::ULong ? QString::number(v.toULongLong())
                                                                                       : QString::number(v.toLongLong());
  if (tipo == QMetaType::Double || tipo == QMetaType::Float) return LiteralNumero(v.toDouble());
  // Exact decimals are written from their own digits, without passing through double, which would
  // round long ones.
  if (vb::isExactNumber(v)) return vb::exactDecimal(v)->toString();
  switch (tipo) {
    case QMetaType::QDate: return LiteralFecha(v.toDate(), forma);
    case QMetaType::QTime: return LiteralHora(v.toTime(), forma);
    case QMetaType::QDateTime: return LiteralFechaHora(v.toDateTime(), forma);
    case QMetaType::QByteArray: return LiteralBinario(v.toByteArray());
    default: break;
  }
  const QString texto = v.toString();
  // Without surrounding quotes a null text becomes the word NULL, while an empty one stays empty.
  if (!forma.conComillas) return texto.isNull() ? QStringLiteral("NULL") : DoblarComillas(texto);
  return ValorSQL(texto);
}

}  // namespace zbt::ado
