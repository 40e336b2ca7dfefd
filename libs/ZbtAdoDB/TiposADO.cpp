#include "libs/ZbtAdoDB/TiposADO.h"

#include <mysql.h>

#include "platform/recordset/MariaDbTypes.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace zbt::ado {
int TipoADO(const MYSQL_FIELD& c) {
  return recordset::adoTypeForMariaDbColumn({int(c.type), c.flags, c.charsetnr, qint64(c.length)});
}

QVariant ValorDeCelda(const MYSQL_FIELD& c, const char* datos, unsigned long largo) {
  const int tipo = TipoADO(c);
  if (!datos) return QVariant(QMetaType::fromType<QString>());
  const QByteArray bytes = QByteArray::fromRawData(datos, static_cast<qsizetype>(largo));
  switch (tipo) {
    case 11: return QVariant(largo > 0 && datos[0] != 0);
    case 16: case 17: case 2: case 18: case 3: case 19: case 20:
      return QVariant(bytes.toLongLong());
    case 21: return QVariant(bytes.toULongLong());
    case 4: case 5: return QVariant(bytes.toDouble());
    case 131: return QVariant(QString::fromLatin1(bytes));
    case 133: {
      const QDate d = QDate::fromString(QString::fromLatin1(bytes), Qt::ISODate);
      return d.isValid() ? QVariant(d) : QVariant(QString::fromLatin1(bytes));
    }
    case 134: {
      const QTime t = QTime::fromString(QString::fromLatin1(bytes.left(8)), QStringLiteral("HH:mm:ss"));
      return t.isValid() ? QVariant(t) : QVariant(QString::fromLatin1(bytes));
    }
    case 135: {
      QDateTime dt = QDateTime::fromString(QString::fromLatin1(bytes.left(19)), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      return dt.isValid() ? QVariant(dt) : QVariant(QString::fromLatin1(bytes));
    }
    case 128: case 204: case 205: return QVariant(QByteArray(datos, static_cast<qsizetype>(largo)));
    default: return QVariant(QString::fromUtf8(datos, static_cast<qsizetype>(largo)));
  }
}

}  // namespace zbt::ado
