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

std::optional<ColumnasTexto> LeerColumnasTexto(zbt::ado::ZbtADO& ed, const QString& tabla) {
  auto rs = ed.OpenRS(QStringLiteral("SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH, CHARACTER_OCTET_LENGTH, "
                                     "CHARACTER_SET_NAME FROM information_schema.COLUMNS WHERE "
                                     "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ") +
                          zbt::ado::ValorSQL(tabla.trimmed().toLower()) +
                          QStringLiteral(" AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL"),
                      1, 3, false, true);
  if (!rs) return std::nullopt;
  ColumnasTexto columnas;
  for (; !rs->eof(); rs->moveNext()) {
    LargoColumna l;
    l.caracteres = rs->value(1).toLongLong();
    l.bytes = rs->value(2).toLongLong();
    l.utf8 = rs->value(3).toString().startsWith(QLatin1String("utf8"), Qt::CaseInsensitive);
    columnas.insert(rs->value(0).toString().toLower(), l);
  }
  return columnas;
}

namespace {

std::optional<LargoColumna> Buscar(const ColumnasTexto& columnas, const QString& columna) {
  const auto it = columnas.constFind(columna.trimmed().toLower());
  if (it == columnas.constEnd()) return std::nullopt;
  return *it;
}

}  // namespace

std::optional<LargoColumna> LargosColumnas::De(const QString& tabla, const QString& columna) {
  const QString t = tabla.trimmed().toLower();
  if (!tablas_.contains(t)) {
    // A failed read is not kept: the next save asks again.
    auto leidas = ed_ ? LeerColumnasTexto(*ed_, t) : std::nullopt;
    if (!leidas) return std::nullopt;
    tablas_.insert(t, std::move(*leidas));
  }
  return Buscar(tablas_[t], columna);
}

std::optional<LargoColumna> LargosSesion::De(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& columna) {
  const QString t = ed.BaseDatosActiva().toLower() + QLatin1Char('.') + tabla.trimmed().toLower();
  const QString c = columna.trimmed().toLower();
  auto it = tablas_.find(t);
  if (it != tablas_.end()) {
    if (auto largo = Buscar(*it, c)) return largo;
    if (ajenas_.value(t).contains(c)) return std::nullopt;
  }
  // The table not read yet, or a column it did not have then.
  auto leidas = LeerColumnasTexto(ed, tabla);
  if (!leidas) return std::nullopt;
  it = tablas_.insert(t, std::move(*leidas));
  auto largo = Buscar(*it, c);
  if (!largo) ajenas_[t].insert(c);
  return largo;
}
