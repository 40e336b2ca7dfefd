#include "DialogoAutorizacion.h"

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "libs/ZbtAdoDB/Comillas.h"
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
    const QString error = ValidarAutorizador(s, usuario, clave);
    if (error.isEmpty()) {
      s.txtUserName = usuario;
      return true;
    }
    zbt::ui::message(error, zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation, kTitulo);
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

QString ValidarAutorizador(const SolicitudAutorizacion& s, const QString& usuario, const QString& clave) {
  zbt::ado::ZbtADO* ed = SesionActual().fmED;
  auto rs = ed ? ed->OpenRS(QStringLiteral("SELECT IdUsuario, Nivel, (Password = PASSWORD(") + zbt::ado::ValorSQL(clave) +
                            QStringLiteral(")) AS ClaveOk FROM usuarios WHERE IdUsuario = ") +
                            zbt::ado::ValorSQL(usuario))
               : nullptr;
  if (!rs) return QStringLiteral("Ocurrio un Error Cosultando la tabla Usuarios");
  if (rs->recordCount() == 0 || rs->value(QStringLiteral("ClaveOk")).toInt() != 1)
    return QStringLiteral("La contraseña no es válida. Vuelva a intentarlo");
  if (!s.UsuariosReq.isEmpty()) {
    const QString id = QLatin1Char('{') + rs->value(QStringLiteral("IdUsuario")).toString().toUpper() + QLatin1Char('}');
    return s.UsuariosReq.toUpper().contains(id) ? QString() : QStringLiteral("Usted no es un usuario Autorizado");
  }
  return rs->value(QStringLiteral("Nivel")).toInt() >= s.NivelRequerido
             ? QString()
             : QStringLiteral("No Tiene privilegios suficiente para realizar este proceso");
}
