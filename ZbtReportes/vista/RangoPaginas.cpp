/*
 * Expands a typed page list into single entries joined by ", ", and reads the number back out of
 * such an entry with valorEntrada.
 */
#include "ZbtReportes/vista/RangoPaginas.h"

#include <QStringList>
#include <algorithm>

namespace zbt::report {

long long valorEntrada(const QString& entrada) {
  int i = 0;
  while (i < entrada.size() && (entrada[i] == QLatin1Char(' ') || entrada[i] == QLatin1Char('\t'))) ++i;
  bool negativo = false;
  if (i < entrada.size() && (entrada[i] == QLatin1Char('-') || entrada[i] == QLatin1Char('+'))) {
    negativo = entrada[i] == QLatin1Char('-');
    ++i;
  }
  long long valor = 0;
  for (; i < entrada.size() && entrada[i].isDigit(); ++i) {
    // Held at 10^12 so that a long run of digits cannot overflow the next multiplication by ten.
    valor = std::min<long long>(valor * 10 + entrada[i].digitValue(), 1'000'000'000'000LL);
  }
  return negativo ? -valor : valor;
}

QString PaginasDeRango(const QString& texto, int totalPaginas) {
  if (texto.trimmed().isEmpty()) return {};
  QStringList entradas;
  for (const QString& grupo : texto.split(QLatin1Char(';'))) {
    for (const QString& item : grupo.split(QLatin1Char(','))) {
      if (!item.contains(QLatin1Char('-'))) {
        entradas.append(item);
        continue;
      }
      const QStringList piezas = item.split(QLatin1Char('-'));
      const long long primera = valorEntrada(piezas.first());
      long long ultima = valorEntrada(piezas.last());
      // With 10 pages "8-20" ends at 11, giving 8, 9, 10, 11; "15-20" gives just 15. A backward
      // range such as "5-3" adds nothing.
      if (ultima > totalPaginas) ultima = std::max<long long>(primera, totalPaginas + 1LL);
      for (long long p = primera; p <= ultima; ++p) entradas.append(QString::number(p));
    }
  }
  return entradas.join(QStringLiteral(", "));
}

}  // namespace zbt::report
