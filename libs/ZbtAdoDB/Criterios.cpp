/*
 * Turns a value or a field name into text for recordset criteria, choosing the form by the value's
 * type or by the name's spelling.
 */
#include "libs/ZbtAdoDB/Criterios.h"

#include <QDate>
#include <QDateTime>

#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Numbers.h"

namespace zbt::ado {

QString LiteralCriterio(const QVariant& valor) {
  if (vb::isNullOrEmpty(valor)) return QStringLiteral("NULL");
  // Settled before the number tests, since toString() would write the word true.
  if (valor.typeId() == QMetaType::Bool) return valor.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
  if (vb::isWholeNumber(valor) || vb::isExactNumber(valor)) return valor.toString();
  switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      // Seventeen significant digits bring any double back unchanged: 0.1 is written
      // 0.10000000000000001.
      return QString::number(valor.toDouble(), 'g', 17);
    case QMetaType::QDate:
      return valor.toDate().toString(QStringLiteral("'#'dd/MM/yyyy'#'"));
    case QMetaType::QDateTime:
      return valor.toDateTime().toString(QStringLiteral("'#'dd/MM/yyyy HH:mm:ss'#'"));
    default:
      return u'\'' + DoblarComillas(valor.toString()) + u'\'';
  }
}

QString NombreCriterio(const QString& nombre) {
  static const char* const palabras[] = {"AND", "OR", "NOT", "LIKE", "IS", "NULL"};
  bool esPalabra = false;
  for (const char* p : palabras) esPalabra = esPalabra || nombre.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
  // The word test ignores case, so Like becomes [Like], while a plain Importe stays bare.
  return EsIdentificadorSimple(nombre) && !esPalabra ? nombre : u'[' + nombre + u']';
}

}  // namespace zbt::ado
