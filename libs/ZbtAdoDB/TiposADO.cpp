#include "libs/ZbtAdoDB/TiposADO.h"

#include <mysql.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace zbt::ado {
namespace {

constexpr unsigned kJuegoBinario = 63;

bool SinSigno(const MYSQL_FIELD& c) { return c.flags & UNSIGNED_FLAG; }
bool Binario(const MYSQL_FIELD& c) { return c.charsetnr == kJuegoBinario; }

int TipoTexto(const MYSQL_FIELD& c) {
  switch (c.type) {
    case MYSQL_TYPE_STRING: return Binario(c) ? 128 : 129;
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR: return Binario(c) ? 204 : 200;
    default: return Binario(c) ? 205 : 201;
  }
}

}  // namespace

int TipoADO(const MYSQL_FIELD& c) {
  switch (c.type) {
    case MYSQL_TYPE_BIT: return c.length == 1 ? 11 : 128;
    case MYSQL_TYPE_TINY: return SinSigno(c) ? 17 : 16;
    case MYSQL_TYPE_SHORT: return SinSigno(c) ? 18 : 2;
    case MYSQL_TYPE_YEAR: return 2;
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG: return SinSigno(c) ? 19 : 3;
    case MYSQL_TYPE_LONGLONG: return SinSigno(c) ? 21 : 20;
    case MYSQL_TYPE_FLOAT: return 4;
    case MYSQL_TYPE_DOUBLE: return 5;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return 131;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return 133;
    case MYSQL_TYPE_TIME: return 134;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return 135;
    case MYSQL_TYPE_NULL: return 0;
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET: return 129;
    case MYSQL_TYPE_JSON: return 201;
    case MYSQL_TYPE_STRING:
      if (c.flags & (ENUM_FLAG | SET_FLAG)) return 129;
      return TipoTexto(c);
    default: return TipoTexto(c);
  }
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
