#pragma once
// Program and mariadb client measured in the same run: each side once
// before timing (both find the server's pages read), then rounds in which
// each goes first in turn, so neither always finds the other's pages or the
// machine's load of the moment; the median of each side kept.
#include <QFile>
#include <QStringList>

#include <functional>
#include <vector>

#include "bench/support/Arranque.h"

namespace zbt::bench {

struct Turnos {
  std::vector<double> programa, cliente;
  double Programa() const { return Mediana(programa); }
  double Cliente() const { return Mediana(cliente); }
  double Razon() const { return Programa() / Cliente(); }
  // The middle of the rounds' own ratios: each round's two sides ran side
  // by side, so a change of load between rounds weighs less.
  double RazonPorRonda() const {
    std::vector<double> r;
    for (size_t i = 0; i < programa.size(); ++i) r.push_back(programa[i] / cliente[i]);
    return Mediana(r);
  }
};

// rondas rounds of the two measures (milliseconds each answers), after one
// of each not kept.
inline Turnos EnTurnos(int rondas, const std::function<double()>& programa, const std::function<double()>& cliente) {
  programa();
  cliente();
  Turnos t;
  for (int r = 0; r < rondas; ++r) {
    if (r % 2) t.cliente.push_back(cliente());
    t.programa.push_back(programa());
    if (r % 2 == 0) t.cliente.push_back(cliente());
  }
  return t;
}

// The statements into a script file for the client, each ended by ";";
// false when the file cannot be written.
inline bool EscribirGuion(const QString& ruta, const QStringList& sentencias) {
  QFile f(ruta);
  if (!f.open(QIODevice::WriteOnly)) return false;
  for (QString s : sentencias) {
    s = s.trimmed();
    if (!s.endsWith(QLatin1Char(';'))) s += QLatin1Char(';');
    f.write((s + QLatin1Char('\n')).toUtf8());
  }
  return true;
}

}  // namespace zbt::bench
