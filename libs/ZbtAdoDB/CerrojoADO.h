#pragma once
// A named server lock held by a data environment's session for the length
// of a flow (a month's closing, a container's transfer, a version update),
// let go on every way out. The environment knows it is held (TomarCerrojo):
// a connection lost meanwhile is not opened again quietly, and whatever the
// flow runs after the loss is refused, so it never writes without its lock.
#include <QString>
#include <utility>

#include "libs/ZbtAdoDB/FilasLeidas.h"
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
  // Who holds it, for the user who could not take it, as a sentence to add
  // to what he is told: the server connection's number, and its account and
  // host where this session reads the server's process list (an
  // administrator reads all of it; any other account only its own
  // connections). Empty once it is free or when the server did not say.
  QString Dueno() const {
    FilasLeidas f;
    if (!ed_.LeerFilas(QStringLiteral("SELECT h.Id, p.USER, p.HOST FROM (SELECT IS_USED_LOCK(%1) AS Id) h LEFT JOIN "
                                      "information_schema.PROCESSLIST p ON p.ID = h.Id")
                           .arg(nombre_),
                       f) ||
        f.Vacia() || f.filas[0][0].isNull())
      return {};
    const QString id = f.filas[0][0].toString(), cuenta = f.filas[0][1].toString();
    if (cuenta.isEmpty()) return QStringLiteral("La tiene tomada la conexión %1 del servidor.").arg(id);
    return QStringLiteral("La tiene tomada la conexión %1 de la cuenta [%2] desde [%3].").arg(id, cuenta, f.filas[0][2].toString());
  }

 private:
  ZbtADO& ed_;
  QString nombre_;
  bool tomado_ = false;
};

}  // namespace zbt::ado
