#include "DialogoAutorizacion.h"

#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/sesion/ClaveUsuario.h"
#include "libs/ZbtAdoDB/DigestoClave.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"

namespace {

const QString kTitulo = QStringLiteral("Autorizacion");

bool PedirParametros(SolicitudAutorizacion& s) {
  if (!s.Parametros || s.Parametros->Count() == 0) return true;
  return MostrarDialogoParametros(*s.Parametros, kTitulo);
}

// Asks user and password until a user may authorise or the user cancels
// (an empty user name).
bool PedirUsuario(SolicitudAutorizacion& s) {
  auto& d = zbt::ui::dialogs();
  for (;;) {
    const QString usuario = d.inputBox(s.MensajeDlg + QStringLiteral("\n\nUsuario:"), kTitulo, s.txtUserName).trimmed();
    if (usuario.isEmpty()) return false;
    const QString clave = d.inputBox(QStringLiteral("Contraseña de ") + usuario + QLatin1Char(':'), kTitulo, {});
    if (!s.ED) return false;
    const VeredictoAutorizador v = ValidarAutorizador(*s.ED, s, usuario, clave);
    if (v.ok()) {
      s.txtUserName = usuario;
      s.DigestoAutoriza = zbt::ado::DigestoClave(clave.trimmed());
      return true;
    }
    zbt::ui::message(v.mensaje, zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation, v.titulo.isEmpty() ? kTitulo : v.titulo);
  }
}

void DialogoProvisional(SolicitudAutorizacion& s) {
  const bool yaAutorizado = s.LoginSucceeded == -1;
  s.LoginSucceeded = 0;
  if (!yaAutorizado && !PedirUsuario(s)) return;
  if (!PedirParametros(s)) return;
  s.LoginSucceeded = -1;
}

DialogoAutorizar& Dialogo() {
  static DialogoAutorizar d = DialogoProvisional;
  return d;
}

}  // namespace

void InstalarDialogoAutorizar(DialogoAutorizar dialogo) {
  Dialogo() = dialogo ? std::move(dialogo) : DialogoAutorizar(DialogoProvisional);
}

void MostrarDialogoAutorizar(SolicitudAutorizacion& solicitud) { Dialogo()(solicitud); }

VeredictoAutorizador ValidarAutorizador(zbt::ado::ZbtADO& ed, const SolicitudAutorizacion& s, const QString& usuario,
                                        const QString& clave) {
  const QString nombre = usuario.trimmed();
  const ConsultaClave consulta = ComprobarClaveUsuario(ed, nombre, clave.trimmed());
  if (!consulta.ok) return {QStringLiteral("Ocurrio un Error Cosultando la tabla Usuarios")};
  if (!consulta.usuario) return {usuario + QStringLiteral(": No es un usuario Administrador"), {}, true};
  const ClaveUsuario& u = *consulta.usuario;
  // The company's function counts every password tried here, a manager's
  // too: a manager is never held, but while his count is over the limit the
  // server answers each try only after a pause that grows with it, so this
  // dialog guesses no faster than his own account's login would.
  if (u.bloqueado) return {DemasiadosIntentos(u.usuario), QStringLiteral("Inicio de sesión"), true};
  if (!u.coincide)
    return {QStringLiteral("La contraseña no es válida. Vuelva a intentarlo"), QStringLiteral("Inicio de sesión"), true};
  // NULL counts as active: no window writes it.
  if (u.activo.isValid() && !u.activo.isNull() && u.activo.toInt() == 0)
    return {QStringLiteral("El usuario [") + u.usuario + QStringLiteral("] esta inactivo. Consulte a su Administrador")};
  if (!s.UsuariosReq.isEmpty()) {
    const QString id = QLatin1Char('{') + nombre.toUpper() + QLatin1Char('}');
    if (s.UsuariosReq.toUpper().contains(id)) return {};
    return {QStringLiteral("Usted no es un usuario Autorizado")};
  }
  if (!u.nivel.isValid() || u.nivel.isNull() || u.nivel.toInt() < s.NivelRequerido)
    return {QStringLiteral("No Tiene privilegios suficiente para realizar este proceso")};
  return {};
}
