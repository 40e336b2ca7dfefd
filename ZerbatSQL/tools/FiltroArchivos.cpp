/*
 * Splits a dialog filter into trimmed-of-tail parts at "|" or NUL, then either joins them again
 * with "|" or picks one pair's pattern and reduces it to an extension.
 */
#include "FiltroArchivos.h"

#include <QStringList>

namespace {

QStringList partes(const QString& texto) {
  QString t = texto;
  t.replace(QChar(0), QLatin1Char('|'));
  QStringList p = t.split(QLatin1Char('|'));
  while (!p.isEmpty() && p.last().trimmed().isEmpty()) p.removeLast();
  return p;
}

}  // namespace

QString FiltroDialogo(const QString& texto) { return partes(texto).join(QLatin1Char('|')); }

QString ExtensionDeFiltro(const QString& filtro, int Indice) {
  const QStringList p = partes(filtro);
  // Patterns sit at odd positions: pair 1 is part 1, pair 2 is part 3.
  const int i = 2 * Indice - 1;
  if (Indice < 1 || i >= p.size()) return {};
  QString patron = p.at(i).trimmed();
  if (patron.contains(QLatin1String("*.*")) || patron.contains(QLatin1Char(';'))) return {};
  patron.remove(QLatin1String("*."));
  if (patron.isEmpty() || patron.contains(QLatin1Char('*'))) return {};
  return QLatin1Char('.') + patron;
}
