/*
 * Scans a sectioned text line by line for a section's body, then that body for a key; the first
 * match wins in both, and names compare without regard to case.
 */
#include "ZbtReportes/modelo/Provisional.h"

#include <QRegularExpression>
#include <QStringList>

namespace zbt::report::provisional {
namespace {

std::optional<QString> nombreSeccion(const QString& linea) {
  const QString t = linea.trimmed();
  if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
  const qsizetype fin = t.indexOf(QLatin1Char(']'));
  // A header without "]" takes the rest of the line as its name.
  return (fin < 0 ? t.mid(1) : t.mid(1, fin - 1)).trimmed();
}

}  // namespace

QString midSeccion(const QString& texto, const QString& seccion) {
  QStringList cuerpo;
  bool dentro = false;
  for (const QString& linea : texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
    if (const auto nombre = nombreSeccion(linea)) {
      // Any header ends the body, be it "[FINSECCION]" or the next section's name.
      if (dentro) break;
      dentro = nombre->compare(seccion, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (dentro) cuerpo << linea;
  }
  return cuerpo.join(QStringLiteral("\r\n"));
}

std::optional<QString> valorClave(const QString& cuerpo, const QString& clave) {
  for (const QString& linea : cuerpo.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
    const qsizetype igual = linea.indexOf(QLatin1Char('='));
    // Only the first "=" separates: "Filtro = A=1" has the value "A=1".
    if (igual >= 0 && linea.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) == 0)
      return linea.mid(igual + 1).trimmed();
  }
  return std::nullopt;
}

}  // namespace zbt::report::provisional
