/*
 * Cuts definition lines at semicolons and trims spaces by moving positions over the text and
 * copying out the resulting pieces.
 */
#include "ZbtReportes/modelo/Lineas.h"

namespace zbt::report::lineas {

QStringList dividir(const QString& texto, int maximo) {
  QStringList piezas;
  if (texto.isEmpty()) return piezas;
  qsizetype desde = 0;
  // Stops one piece short of the limit, because the append after the loop adds the rest: "a;b;c"
  // with maximo 2 gives "a" and "b;c".
  while (maximo < 0 || piezas.size() < maximo - 1) {
    const qsizetype hasta = texto.indexOf(QLatin1Char(';'), desde);
    if (hasta < 0) break;
    piezas.append(texto.mid(desde, hasta - desde));
    desde = hasta + 1;
  }
  piezas.append(texto.mid(desde));
  return piezas;
}

QString recortar(const QString& texto) {
  qsizetype inicio = 0;
  qsizetype fin = texto.size();
  while (inicio < fin && texto[inicio] == QLatin1Char(' ')) ++inicio;
  while (fin > inicio && texto[fin - 1] == QLatin1Char(' ')) --fin;
  return texto.mid(inicio, fin - inicio);
}

QString nombreColumna(const QString& nombre) { return recortar(nombre).toUpper(); }

}  // namespace zbt::report::lineas
