/*
 * Decides whether the session's user may go ahead with a sensitive operation. Both entry points
 * take the same path: LeerRegla merges the caller's arguments with the code's row into a Regla,
 * Decidir turns rule and user into a Desenlace, and Entregar copies the result to the caller's
 * optional output. They differ in how they carry the outcome out: one opens message boxes and the
 * authorisation dialog, the other writes to the status bar and reports that a dialog would be
 * needed. Nothing is cached between calls, so the rule is read from the database each time.
 */
#include "Autorizacion.h"

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sesion/DialogoAutorizacion.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"

namespace {

const QString kTabla = QStringLiteral("permisos_especiales");
const QString kSolicitar = QStringLiteral("SOLICITAR");
const QString kMsgSinDataSet = QStringLiteral("No pudo cargar el DataSet para Permisos_Especiales");
const QString kMsgDenegado = QStringLiteral("Usted no esta autorizado para realizar esta tarea");
const QString kMsgDialogo = QStringLiteral(
    "Esta opcion solo solo esta dosponible para Usuarios Administradores. Introduzca un nombre de usuario y "
    "contraseña con privilegios de Administrador.");

// Rows the program makes sure of when their code is asked for: the insert
// fails on the key when the row exists, so a row is created once and never
// changed. 06_201 and 06_202 seed 01_052 and 01_053 with their own rule.
struct Semilla {
  // The code whose request triggers the insert, kept in upper case because SembrarFila compares it
  // with the upper-cased request. The row written takes its own code from the select.
  const char* codigo;
  const char* select;
};
const Semilla kSemillas[] = {
    {"01_054",
     "SELECT '01_054' Codigo, 5 NivelReq, 'Reprocesar documentos en CERO (0)' Descripcion, '' UsuariosPermitidos, "
     "'ForzarAut' Accion, -1 RegistrarEvento; "},
    {"03_200",
     "SELECT '03_200' Codigo, 3 NivelReq, 'Revisar precios de Venta' Descripcion, '' UsuariosPermitidos, "
     "'ForzarAut' Accion, -1 RegistrarEvento; "},
    {"06_201",
     "SELECT '01_052' Codigo, NivelReq, Descripcion, UsuariosPermitidos, Accion, RegistrarEvento\r\n"
     "FROM permisos_especiales WHERE Codigo = '06_201';"},
    {"06_202",
     "SELECT '01_053' Codigo, NivelReq, Descripcion, UsuariosPermitidos, Accion, RegistrarEvento\r\n"
     "FROM permisos_especiales WHERE Codigo = '06_202';"},
    {"07_300",
     "SELECT '07_300' Codigo, 5 NivelReq, 'Constear contenedor' Descripcion, '' UsuariosPermitidos, "
     "'Denegar' Accion, -1 RegistrarEvento; "},
    {"07_350",
     "SELECT '07_350' Codigo, 5 NivelReq, 'Revertir Costeo en Contenedor' Descripcion, '{root} {Admin}' "
     "UsuariosPermitidos, 'ForzarAut' Accion, -1 RegistrarEvento; "},
};

void SembrarFila(zbt::ado::ZbtADO& ed, const QString& codigo) {
  for (const Semilla& s : kSemillas) {
    if (codigo.toUpper() != QLatin1String(s.codigo)) continue;
    ed.ExecuteSQL(QStringLiteral("INSERT INTO permisos_especiales (Codigo, NivelReq, Descripcion, "
                                 "UsuariosPermitidos, Accion, RegistrarEvento)\r\n") +
                  QLatin1String(s.select));
  }
}

// Both dialog outcomes open the same dialog. DialogoAutorizado starts it with LoginSucceeded at
// -1, since the user already qualifies and only the parameters have to be asked;
// DialogoAutorizacion starts at 0.
enum class Desenlace { Permitir, Negar, NegarConMensaje, DialogoAutorizado, DialogoAutorizacion };

struct Regla {
  std::uint8_t nivel = 5;
  QString usuarios;
  QString accion;
  QString mensaje;
  bool tablaExiste = false;
  // The table exists but its query gave no recordset. Both entry points then answer 0 without
  // falling back to the arguments.
  bool sinDataSet = false;
  QString aviso;  // what the user is told when the table is missing
};

// The arguments are the starting rule and stand when there is no table or no row. A row replaces
// level, users and message, but its action counts only when the caller gave none: Accion "IGNORAR"
// against a row with level 3 and DENEGAR yields level 3 with IGNORAR.
Regla LeerRegla(const Sesion& sesion, const QString& Codigo, std::uint8_t NivelReq, const QString& UsuariosPermitidos,
                const QString& Accion, const QString& Mensaje, const QString& Origen, bool sembrar) {
  Regla r;
  r.nivel = NivelReq;
  // Names are held in braces, as in the rows, so "ana" becomes "{ana}". An empty argument must
  // stay empty, because that is what makes Califica go by level.
  r.usuarios = UsuariosPermitidos.isEmpty() ? QString() : QLatin1Char('{') + UsuariosPermitidos + QLatin1Char('}');
  r.accion = Accion;
  r.mensaje = Mensaje;
  zbt::ado::ZbtADO* ed = sesion.fmED;
  // A session without a database counts as one without the table.
  r.tablaExiste = ed && ed->ExisteTabla(kTabla);
  if (!r.tablaExiste) {
    if (Origen.toUpper() == QLatin1String("BD"))
      r.aviso = QStringLiteral("No existen Parametros para Procedimientos Especiales. Para esta tarea se Requiere Nivel ") +
                QString::number(r.nivel) + QStringLiteral("\r\nConsulte a Soporte Tecnico: ") +
                (Programa().DireccionSoporte.isEmpty() ? QStringLiteral("soporte@zerbat.com") : Programa().DireccionSoporte);
    return r;
  }
  // Seeding comes before the query so that a row created now already governs this call.
  if (sembrar) SembrarFila(*ed, Codigo);
  auto rs = ed->OpenRS(QStringLiteral("SELECT * FROM permisos_especiales WHERE Codigo = ") + zbt::ado::ValorSQL(Codigo));
  if (!rs) {
    r.sinDataSet = true;
    return r;
  }
  if (rs->recordCount() == 0) return r;
  r.nivel = static_cast<std::uint8_t>(rs->value(QStringLiteral("NivelReq")).toUInt());
  if (r.accion.isEmpty()) r.accion = rs->value(QStringLiteral("Accion")).toString().toUpper();
  if (r.accion.isEmpty()) r.accion = kSolicitar;
  r.usuarios = rs->value(QStringLiteral("UsuariosPermitidos")).toString().toUpper();
  const QVariant desc = rs->value(QStringLiteral("Descripcion"));
  // The caller's Mensaje is dropped once a row is found; with no valid description the text stays
  // empty and the dialog shows kMsgDialogo.
  r.mensaje = desc.isValid() ? QStringLiteral("Solicitando Autorizacion para: ") + desc.toString() : QString();
  return r;
}

// A list of users replaces the level test altogether: a level 5 user who is not named does not
// qualify. The braces make the match cover whole names, so ANA is not found in "{MARIANA}".
bool Califica(const Sesion& g, const Regla& r) {
  if (r.usuarios.isEmpty()) return g.NivelUsuario >= r.nivel;
  return (QLatin1Char(' ') + r.usuarios.toUpper()).contains(QLatin1Char('{') + g.UsuarioActivo.toUpper() + QLatin1Char('}'));
}

// FORZARAUT sends even a qualifying user to the dialog. For a user who does not qualify, an empty
// or unknown action also ends there, as SOLICITAR does. With level 5 required and DENEGAR, a level
// 3 user gets NegarConMensaje, while a level 5 user without parameters gets Permitir.
Desenlace Decidir(const Sesion& sesion, const Regla& r, const zbt::basic::ZbtParametros* Parametros) {
  const QString accion = r.accion.toUpper();
  const bool conParametros = Parametros && Parametros->Count() > 0;
  if (Califica(sesion, r)) {
    if (accion == QLatin1String("FORZARAUT")) return Desenlace::DialogoAutorizacion;
    return conParametros ? Desenlace::DialogoAutorizado : Desenlace::Permitir;
  }
  if (accion == QLatin1String("IGNORAR")) return Desenlace::Negar;
  if (accion == QLatin1String("DENEGAR")) return Desenlace::NegarConMensaje;
  return Desenlace::DialogoAutorizacion;
}

// An empty user leaves the caller's UsuarioAutoriza as it was, but the digest is overwritten on
// every call, so a reused structure cannot carry over one from an earlier authorisation.
void Entregar(ResultadoAutorizacion* salida, const Regla& r, const QString& usuario = {}, const QString& digesto = {}) {
  if (!salida) return;
  salida->Accion = r.accion;
  salida->Mensaje = r.mensaje;
  if (!usuario.isEmpty()) salida->UsuarioAutoriza = usuario;
  salida->DigestoAutoriza = digesto;
}

}  // namespace

int AutorizarProcedimiento(const Sesion& sesion, const QString& Codigo, std::uint8_t NivelReq, const QString& UsuariosPermitidos,
                           const QString& Accion, const QString& Mensaje, const QString& Origen,
                           zbt::basic::ZbtParametros* Parametros, ResultadoAutorizacion* salida) {
  Regla r = LeerRegla(sesion, Codigo, NivelReq, UsuariosPermitidos, Accion, Mensaje, Origen, true);
  if (r.sinDataSet) {
    zbt::ui::message(kMsgSinDataSet);
    return 0;
  }
  if (!r.aviso.isEmpty()) zbt::ui::message(r.aviso);

  const Desenlace d = Decidir(sesion, r, Parametros);
  switch (d) {
    case Desenlace::Permitir:
      Entregar(salida, r, sesion.UsuarioActivo);
      return -1;
    case Desenlace::NegarConMensaje:
      zbt::ui::message(kMsgDenegado);
      [[fallthrough]];
    case Desenlace::Negar:
      Entregar(salida, r);
      return 0;
    case Desenlace::DialogoAutorizado:
    case Desenlace::DialogoAutorizacion:
      break;
  }
  // From here the caller is told SOLICITAR, even when the rule said FORZARAUT or DENEGAR did not
  // apply.
  r.accion = kSolicitar;
  SolicitudAutorizacion s;
  s.UsuariosReq = r.usuarios;
  s.LoginSucceeded = d == Desenlace::DialogoAutorizado ? -1 : 0;
  s.NivelRequerido = r.nivel;
  s.MensajeDlg = r.mensaje.isEmpty() ? kMsgDialogo : r.mensaje;
  s.Parametros = Parametros;
  s.NumLineas = 3;
  s.txtUserName = sesion.UsuarioActivo;
  s.ED = sesion.fmED;
  // The structure is both request and reply: LoginSucceeded, the user name and the digest are read
  // back from it afterwards.
  MostrarDialogoAutorizar(s);
  const bool ok = s.LoginSucceeded == -1;
  Entregar(salida, r, ok ? s.txtUserName : QString(), ok ? s.DigestoAutoriza : QString());
  return ok ? -1 : 0;
}

// Reads the rule without seeding, so a code whose row has not been created yet is judged by the
// arguments alone.
int AutorizarProcedimientoRejilla(const Sesion& sesion, const QString& Codigo, std::uint8_t NivelReq, const QString& UsuariosPermitidos,
                                  const QString& Accion, const QString& Origen,
                                  zbt::basic::ZbtParametros* Parametros, ResultadoAutorizacion* salida) {
  Regla r = LeerRegla(sesion, Codigo, NivelReq, UsuariosPermitidos, Accion, {}, Origen, false);
  if (r.sinDataSet) {
    MensajeEstado(kMsgSinDataSet);
    return 0;
  }
  if (!r.aviso.isEmpty()) MensajeEstado(r.aviso);

  switch (Decidir(sesion, r, Parametros)) {
    case Desenlace::Permitir:
      Entregar(salida, r, sesion.UsuarioActivo);
      return -1;
    case Desenlace::Negar:
    case Desenlace::NegarConMensaje:
      Entregar(salida, r);
      return 0;
    // Both dialog outcomes land here, including that of a qualifying user whose parameters would
    // have to be asked.
    default:
      r.accion = kSolicitar;
      Entregar(salida, r);
      return !r.tablaExiste && Origen.toUpper() == QLatin1String("BD") ? -1 : 0;
  }
}
