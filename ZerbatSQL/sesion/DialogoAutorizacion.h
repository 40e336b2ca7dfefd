#pragma once
// The supervisor authorisation dialog as the permission check asks for it:
// the caller fills the request, the dialog checks a typed user name and
// password against table usuarios and answers in LoginSucceeded (-1
// authorised) and txtUserName (the authorising user). The login area installs
// its window here; until then a stand-in asks through the dialog service.
#include <QString>
#include <cstdint>
#include <functional>

namespace zbt::ado {
class ZbtADO;
}
namespace zbt::basic {
class ZbtParametros;
}

struct SolicitudAutorizacion {
  QString UsuariosReq;           // admitted users, each in braces; "" for the level rule
  int LoginSucceeded = 0;        // in: -1 when only the parameters are asked
  std::uint8_t NivelRequerido = 5;
  QString MensajeDlg;
  zbt::basic::ZbtParametros* Parametros = nullptr;
  int NumLineas = 3;
  QString txtUserName;           // in: the session's user; out: who authorised
  QString DigestoAutoriza;       // out: the digest of the password he typed (none when only parameters were asked)
  zbt::ado::ZbtADO* ED = nullptr;  // the asking session's: where the typed user is checked
};

using DialogoAutorizar = std::function<void(SolicitudAutorizacion&)>;

void InstalarDialogoAutorizar(DialogoAutorizar dialogo);
void MostrarDialogoAutorizar(SolicitudAutorizacion& solicitud);

// The dialog's own check of a typed user (as typed; trimmed for the query)
// and password on the data environment: the company compares the digests
// (ClaveUsuario.h). An inactive user may not authorise.
struct VeredictoAutorizador {
  QString mensaje;  // "" when the user may authorise
  QString titulo;
  bool aClave = false;  // the password box takes the focus again
  bool ok() const { return mensaje.isEmpty(); }
};
VeredictoAutorizador ValidarAutorizador(zbt::ado::ZbtADO& ed, const SolicitudAutorizacion& s, const QString& usuario,
                                        const QString& clave);
