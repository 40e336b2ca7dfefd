#include "libs/ZbtApp/LiteralesSQL.h"

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtApp/ZbtRutinas.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace zbt::app {

namespace {

QString textoCitado(const QString& t) { return ado::ValorSQL(t.isNull() ? QStringLiteral("") : t); }

QString numero(const QVariant& v) {
  if (!v.isValid() || vb::isNullValue(v)) return QStringLiteral("NULL");
  if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return QStringLiteral("0");
  if (!vb::IsNumeric(v)) return QStringLiteral("NULL");
  return QString::number(vb::CDbl(v), 'g', 17);
}

QString fecha(const QVariant& v) {
  if (!v.isValid() || vb::isNullValue(v) || v.toString().trimmed().isEmpty() || !vb::IsDate(v))
    return QStringLiteral("NULL");
  return textoCitado(vb::CDate(v).date().toString(QStringLiteral("yyyy/MM/dd")));
}

}  // namespace

QString literalSQL(const QVariant& valor, int tipoEnum) {
  switch (tipoEnum) {
    case tcNumero: return numero(valor);
    case tcFecha: return fecha(valor);
    case tcLogico:
      try {
        return vb::CBool(valor) ? QStringLiteral("-1") : QStringLiteral("0");
      } catch (const vb::VbError&) {
        return QStringLiteral("0");
      }
    default:
      if (!valor.isValid() || vb::isNullValue(valor)) return QStringLiteral("NULL");
      return textoCitado(valor.toString());
  }
}

QString literalLlave(const QString& valor, const QString& sepLlave) {
  if (sepLlave.isEmpty() && vb::IsNumeric(QVariant(valor))) return QString::number(vb::CDbl(QVariant(valor)), 'g', 17);
  return textoCitado(valor);
}

QString nombreSQL(const QString& nombre) { return ado::IdentificadorSQL(nombre.trimmed()); }

}  // namespace zbt::app
