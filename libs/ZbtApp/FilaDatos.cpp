/*
 * Holds a row as an ordered list of name and value pairs, searched without regard to case, and
 * turns values into definition text. Reading a missing column directly raises an error, while
 * textoColumna checks first and gives an empty string.
 */
#include "libs/ZbtApp/FilaDatos.h"

#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace zbt::app {

void errorColumna(const QString& columna) {
  throw vb::VbError(kColumnaNoExiste,
                    QStringLiteral("No se encontró el elemento en la colección (%1)").arg(columna));
}

QString textoValor(const QVariant& v) {
  if (!v.isValid() || vb::isNullValue(v)) return {};
  // Tested before the general case, since toString would give "true" or "false".
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
  return v.toString().trimmed();
}

QString textoColumna(const FilaDatos& fila, const QString& columna) {
  return fila.existe(columna) ? textoValor(fila.valor(columna)) : QString();
}

void FilaLista::poner(const QString& columna, const QVariant& v) {
  for (auto& p : valores_)
    if (p.first.compare(columna, Qt::CaseInsensitive) == 0) {
      // An existing column keeps its position and its first spelling.
      p.second = v;
      return;
    }
  valores_.append({columna, v});
}

bool FilaLista::existe(const QString& columna) const {
  for (const auto& p : valores_)
    if (p.first.compare(columna, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QVariant FilaLista::valor(const QString& columna) const {
  for (const auto& p : valores_)
    if (p.first.compare(columna, Qt::CaseInsensitive) == 0) return p.second;
  errorColumna(columna);
}

QStringList FilaLista::columnas() const {
  QStringList c;
  for (const auto& p : valores_) c << p.first;
  return c;
}

}  // namespace zbt::app
