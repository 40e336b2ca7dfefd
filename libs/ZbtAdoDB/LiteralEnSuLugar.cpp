#include "libs/ZbtAdoDB/LiteralEnSuLugar.h"

#include "libs/ZbtAdoDB/Literales.h"
#include "platform/vb/Numbers.h"

namespace zbt::ado {

bool DentroDeTexto(const QString& hecho) { return hecho.count(QLatin1Char('\'')) % 2 == 1; }

QString LiteralEnSuLugar(const QVariant& v, bool dentroDeTexto) {
  FormaLiteral forma;
  forma.separadorFecha = u'/';
  if (dentroDeTexto) {
    forma.conComillas = false;
    const QVariant comoTexto = v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime ? v : QVariant(v.toString());
    return Literal(comoTexto, forma);
  }
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      return Literal(v, forma);
    default:
      break;
  }
  const QString t = v.toString().trimmed();
  if (zbt::vb::IsNumeric(t)) return LiteralNumero(zbt::vb::CDbl(t));
  return Literal(v.toString(), forma);
}

QString NumeroEnSuLugar(const QVariant& v, bool dentroDeTexto) {
  QString numero = QStringLiteral("0");
  if (v.typeId() == QMetaType::Bool) {
    numero = LiteralLogico(v.toBool());
  } else {
    // A plain decimal keeps every digit; other spellings the platform reads
    // as a number go through its conversion; anything else is no number.
    const QString t = v.toString().trimmed();
    const QString exacto = NumeroSQL(t);
    if (exacto != QLatin1String("NULL")) numero = exacto;
    else if (!t.isEmpty() && zbt::vb::IsNumeric(t)) numero = LiteralNumero(zbt::vb::CDbl(t));
  }
  // A negative number after a minus sign would read as "--", the start of a
  // comment to the server.
  return !dentroDeTexto && numero.startsWith(u'-') ? u'(' + numero + u')' : numero;
}

}  // namespace zbt::ado
