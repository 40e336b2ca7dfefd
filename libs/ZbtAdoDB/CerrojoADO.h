#pragma once
// A named server lock held by a data environment's session for the length
// of a flow (a month's closing, a container's transfer, a version update),
// let go on every way out. The environment knows it is held (TomarCerrojo):
// a connection lost meanwhile is not opened again quietly, and whatever the
// flow runs after the loss is refused, so it never writes without its lock.
#include <QString>
#include <utility>

#include "libs/ZbtAdoDB/ZbtADO.h"

namespace zbt::ado {

class CerrojoADO {
 public:
  // nombreSQL: the lock's name as an SQL expression. Nothing is asked yet.
  CerrojoADO(ZbtADO& ed, QString nombreSQL) : ed_(ed), nombre_(std::move(nombreSQL)) {}
  ~CerrojoADO() {
    if (tomado_) ed_.SoltarCerrojo(nombre_);
  }
  CerrojoADO(const CerrojoADO&) = delete;
  CerrojoADO& operator=(const CerrojoADO&) = delete;

  // Waits up to segundos for the lock; true once held.
  bool Tomar(int segundos) {
    if (!tomado_) tomado_ = ed_.TomarCerrojo(nombre_, segundos);
    return tomado_;
  }
  bool Tomado() const { return tomado_; }
  // It was held when the connection went: the flow wrote nothing after.
  bool Perdido() const { return tomado_ && ed_.CerrojoPerdido(); }

 private:
  ZbtADO& ed_;
  QString nombre_;
  bool tomado_ = false;
};

}  // namespace zbt::ado
