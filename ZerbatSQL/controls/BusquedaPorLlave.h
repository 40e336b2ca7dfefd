#pragma once
// The records a run of imported rows finds by key, asked of the server in one
// statement per table instead of one per row: the rows whose key is one of
// the run's ("key IN (...)", the server comparing as it always does), each
// told to the row that asked by the first "key = literal" it meets.
//
// A run must hold no two keys the server could take as equal: a record would
// go to only one of them, and none of a run's rows sees what the others
// write. ClaveComparable gives the form under which such keys meet (letter
// case, accents and the value of a number ignored); a run ends before a key
// already in it.
#include <QString>
#include <QStringList>

#include <vector>

#include "libs/ZbtApp/FilaDatos.h"

namespace zbt::ado {
class ZbtADO;
}

// The form under which two keys the server might take as equal are equal.
QString ClaveComparable(const QString& clave);

class BusquedaPorLlave {
 public:
  // literales[k]: the key literal of row k of the run, "" for a row that asks
  // nothing. False when the statement failed; the environment keeps its error.
  bool Buscar(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& campoLlave, const QStringList& literales);
  // The same in two steps: the statement is sent, and its answer read later
  // (ZbtADO::EnviarRS), so the caller works while it travels.
  void Enviar(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& campoLlave, const QStringList& literales);
  bool Recibir(zbt::ado::ZbtADO& ed);
  // The records row k found, in the server's order.
  const std::vector<zbt::app::FilaLista>& Encontrados(int k) const { return filas_[std::size_t(k)]; }

 private:
  std::vector<std::vector<zbt::app::FilaLista>> filas_;
  bool enviada_ = false;
};
