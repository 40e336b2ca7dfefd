#include "ZerbatSQL/general/LargoColumnas.h"

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

bool LargoColumna::Cabe(const QString& texto) const {
  const qint64 caracteres = texto.toUcs4().size();
  if (caracteres > this->caracteres) return false;
  return (utf8 ? texto.toUtf8().size() : caracteres) <= bytes;
}

qint64 LargoColumna::Seguro() const {
  // Four bytes are the most a character takes in UTF-8.
  return std::min(caracteres, utf8 ? bytes / 4 : bytes);
}

QString AvisoTextoExcedido(const QString& campo, qint64 maximo) {
  return QStringLiteral("El campo %1 admite como máximo %2 caracteres.\r\nEl registro no se guardó.").arg(campo).arg(maximo);
}

std::optional<LargoColumna> LargosColumnas::De(const QString& tabla, const QString& columna) {
  const QString t = tabla.trimmed().toLower();
  if (!tablas_.contains(t)) {
    auto rs = ed_ ? ed_->OpenRS(QStringLiteral("SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH, CHARACTER_OCTET_LENGTH, "
                                               "CHARACTER_SET_NAME FROM information_schema.COLUMNS WHERE "
                                               "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ") +
                                    zbt::ado::ValorSQL(t) + QStringLiteral(" AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL"),
                                1, 3, false, true)
                  : nullptr;
    // A failed read is not kept: the next save asks again.
    if (!rs) return std::nullopt;
    QHash<QString, LargoColumna>& columnas = tablas_[t];
    for (; !rs->eof(); rs->moveNext()) {
      LargoColumna l;
      l.caracteres = rs->value(1).toLongLong();
      l.bytes = rs->value(2).toLongLong();
      l.utf8 = rs->value(3).toString().startsWith(QLatin1String("utf8"), Qt::CaseInsensitive);
      columnas.insert(rs->value(0).toString().toLower(), l);
    }
  }
  const auto& columnas = tablas_[t];
  const auto it = columnas.constFind(columna.trimmed().toLower());
  if (it == columnas.constEnd()) return std::nullopt;
  return *it;
}
