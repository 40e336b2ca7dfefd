/*
 * Cuts the serial text at control characters and keeps the unfinished tail in the object between
 * calls, so one reader must serve one stream.
 */
#include "ZerbatSQL/shell/LectorTramas.h"

namespace {

void Tomar(const QString& trama, const QString& prefijo, QStringList& codigos) {
  if (!trama.startsWith(prefijo)) return;
  const QString codigo = trama.mid(prefijo.size());
  if (!codigo.isEmpty()) codigos << codigo;
}

}  // namespace

QStringList LectorTramas::Leer(const QString& lectura, const QString& prefijo) {
  QStringList codigos;
  // With prefix "P", reading "P12" and then "3" CR gives nothing at first and "123" on the second
  // call.
  const QString texto = pendiente_ + lectura;
  pendiente_.clear();
  qsizetype inicio = 0;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    if (texto.at(i).unicode() >= 0x20) continue;
    Tomar(texto.mid(inicio, i - inicio), prefijo, codigos);
    inicio = i + 1;
  }
  const QString resto = texto.mid(inicio);
  // Still arriving: joined with what the next poll reads.
  if (!lectura.isEmpty() && !resto.isEmpty()) pendiente_ = resto;
  else Tomar(resto, prefijo, codigos);
  return codigos;
}
