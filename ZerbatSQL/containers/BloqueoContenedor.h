#pragma once
// The server lock named after a container that a transfer holds for its
// whole run, whichever road started it (the browser or the master-detail
// window): a second workstation waits for it a few seconds, then is told and
// writes nothing. Released on every way out; a lost connection has already
// taken it with it.
#include <QString>

#include "ZerbatSQL/containers/SentenciasTraslado.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

class BloqueoContenedor {
 public:
  static constexpr int kEspera = 10;  // seconds another workstation's run is waited for

  // conte: the container's code as an SQL literal.
  BloqueoContenedor(zbt::ado::ZbtADO& ed, const QString& conte) : ed_(ed), conte_(conte) {
    tomado_ = ed_.Formula(SentenciasTraslado::TomarBloqueo(conte_, kEspera)).toInt() == 1;
  }
  ~BloqueoContenedor() {
    if (tomado_ && !zbt::ado::EsConexionPerdida(ed_.LastErrorNumber())) ed_.ExecuteSQL(SentenciasTraslado::SoltarBloqueo(conte_));
  }
  BloqueoContenedor(const BloqueoContenedor&) = delete;
  BloqueoContenedor& operator=(const BloqueoContenedor&) = delete;
  bool Tomado() const { return tomado_; }
  // What the workstation that could not take it is told.
  static QString Aviso(const QString& codigo) {
    return QStringLiteral("Otro puesto está trasladando el contenedor ") + codigo +
           QStringLiteral(". Intente de nuevo cuando termine.");
  }

 private:
  zbt::ado::ZbtADO& ed_;
  QString conte_;
  bool tomado_ = false;
};
