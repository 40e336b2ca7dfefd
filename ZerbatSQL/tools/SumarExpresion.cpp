/*
 * Finds the numeric tail by scanning back from the end, then rebuilds the text from the prefix and
 * the incremented value.
 */
#include "SumarExpresion.h"

#include <cmath>
#include <limits>

#include "platform/vb/Numbers.h"

std::optional<QString> SumarExpresion(const QString& numero) {
  qsizetype inicio = numero.size();
  while (inicio > 0) {
    const QChar c = numero.at(inicio - 1);
    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char(',')) break;
    --inicio;
  }
  const QString cola = numero.mid(inicio);
  if (cola.isEmpty() || !zbt::vb::IsNumeric(cola)) return std::nullopt;
  const double valor = zbt::vb::roundHalfEven(zbt::vb::CDbl(cola));
  if (!std::isfinite(valor) || valor + 1 > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  const qint64 siguiente = static_cast<qint64>(valor) + 1;
  // The padding width counts separators too: A1,234 has a five-character tail, so 1235 comes back
  // as A01235.
  return numero.left(inicio) + QString::number(siguiente).rightJustified(cola.size(), QLatin1Char('0'));
}
