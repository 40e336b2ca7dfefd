#pragma once
// The server lock named after a container that a transfer holds for its
// whole run, whichever road started it (the browser or the master-detail
// window): a second workstation waits for it a few seconds, then is told and
// writes nothing. Released on every way out; a connection lost meanwhile
// took it with it, and the data environment then refuses the rest of the run,
// which tells so as it ends (what failed after the loss only says it failed).
#include <QString>

#include "ZerbatSQL/containers/SentenciasTraslado.h"
#include "libs/ZbtAdoDB/CerrojoADO.h"
#include "platform/ui/DialogService.h"

class BloqueoContenedor {
 public:
  static constexpr int kEspera = 10;  // seconds another workstation's run is waited for

  // conte: the container's code as an SQL literal.
  BloqueoContenedor(zbt::ado::ZbtADO& ed, const QString& conte) : cerrojo_(ed, SentenciasTraslado::NombreBloqueo(conte)) {
    cerrojo_.Tomar(kEspera);
  }
  bool Tomado() const { return cerrojo_.Tomado(); }
  bool Perdido() const { return cerrojo_.Perdido(); }
  // What the run tells, and writes in its log, once it stops after the loss.
  static QString AvisoPerdido(const QString& codigo) {
    return QStringLiteral("Se perdió la conexión con el servidor mientras este puesto trasladaba el contenedor ") + codigo +
           QStringLiteral("; otro puesto pudo tomarlo entretanto. Desde entonces no se escribió nada (los documentos ya "
                          "trasladados quedaron completos): repita el traslado.");
  }
  void AvisarSiPerdido(const QString& codigo) const {
    if (Perdido()) zbt::ui::message(AvisoPerdido(codigo), zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation);
  }
  // What the workstation that could not take it is told.
  static QString Aviso(const QString& codigo) {
    return QStringLiteral("Otro puesto está trasladando el contenedor ") + codigo +
           QStringLiteral(". Intente de nuevo cuando termine.");
  }

 private:
  zbt::ado::CerrojoADO cerrojo_;
};
