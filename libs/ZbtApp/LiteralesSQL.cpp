#include "libs/ZbtApp/LiteralesSQL.h"

#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtApp/ZbtRutinas.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace zbt::app {

namespace {

// The record protocol writes its dates 'YYYY/MM/DD'.
constexpr ado::FormaLiteral kForma{u'/', true};

QString textoCitado(const QString& t) { return ado::ValorSQL(t.isNull() ? QStringLiteral("") : t); }

// A text already as an exact number writes itself: -?(0|[1-9]d*)(.d+)?,
// not a negative zero.
bool esNumeroCanonico(QStringView t) {
  qsizetype i = t.startsWith(u'-') ? 1 : 0;
  const qsizetype inicio = i;
  bool cero = true, punto = false;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i].unicode();
    if (c == u'.') {
      if (punto || i == inicio || i + 1 == t.size()) return false;
      punto = true;
    } else if (c < u'0' || c > u'9') {
      return false;
    } else if (c == u'0' && !punto && i == inicio && i + 1 < t.size() && t[i + 1] != u'.') {
      return false;
    } else if (c != u'0') {
      cero = false;
    }
  }
  return i > inicio && !(cero && inicio == 1);
}

// A number exactly as typed or read (amounts keep every digit); other
// numeric values (typed with thousands marks, flags) through the program's
// conversion.
QString numero(const QVariant& v) {
  if (v.typeId() == QMetaType::QString)
    if (const QString t = v.toString(); esNumeroCanonico(t)) return t;
  if (!v.isValid() || vb::isNullValue(v)) return QStringLiteral("NULL");
  if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return QStringLiteral("0");
  if (!vb::IsNumeric(v)) return QStringLiteral("NULL");
  if (v.typeId() != QMetaType::Bool)
    if (const auto exacto = vb::exactDecimal(v)) return exacto->toString();
  return ado::LiteralNumero(vb::CDbl(v));
}

// A date already held as one, or as the text this protocol writes
// ('YYYY/MM/DD'); bulk writes send thousands of them, and the general date
// reader consults the time zone for each.
std::optional<QDate> fechaDirecta(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  if (v.typeId() != QMetaType::QString) return std::nullopt;
  const QString t = v.toString();
  if (t.size() != 10 || t[4] != u'/' || t[7] != u'/') return std::nullopt;
  const auto parte = [&](int desde, int largo) {
    int n = 0;
    for (int i = desde; i < desde + largo; ++i) {
      if (!t[i].isDigit() || t[i].unicode() > u'9') return -1;
      n = n * 10 + (t[i].unicode() - u'0');
    }
    return n;
  };
  const QDate d(parte(0, 4), parte(5, 2), parte(8, 2));
  if (!d.isValid() || d.year() < 100) return std::nullopt;
  return d;
}

QString fecha(const QVariant& v) {
  if (!v.isValid() || vb::isNullValue(v) || v.toString().trimmed().isEmpty()) return QStringLiteral("NULL");
  if (const auto d = fechaDirecta(v)) return ado::LiteralFecha(*d, kForma);
  if (!vb::IsDate(v)) return QStringLiteral("NULL");
  return ado::LiteralFecha(vb::CDate(v).date(), kForma);
}

}  // namespace

QString literalSQL(const QVariant& valor, int tipoEnum) {
  switch (tipoEnum) {
    case tcNumero: return numero(valor);
    case tcFecha: return fecha(valor);
    case tcLogico:
      try {
        return ado::LiteralLogico(vb::CBool(valor));
      } catch (const vb::VbError&) {
        return ado::LiteralLogico(false);
      }
    default:
      if (!valor.isValid() || vb::isNullValue(valor)) return QStringLiteral("NULL");
      return textoCitado(valor.toString());
  }
}

QString literalLlave(const QString& valor, const QString& sepLlave) {
  if (sepLlave.isEmpty() && vb::IsNumeric(QVariant(valor))) return numero(QVariant(valor));
  return textoCitado(valor);
}

QString nombreSQL(const QString& nombre) { return ado::IdentificadorSQL(nombre.trimmed()); }

}  // namespace zbt::app
