/*
 * Runs the menu commands that move the working date: fixing or releasing a date for every user on
 * the server, changing it for this session alone, and jumping to the initial or closing month.
 * Each command first passes AutorizarProcedimiento, and the date commands collect the new date in
 * the parameter set handed to that check. The server command reads the row fechaprog, validates
 * the typed date against it, writes through GuardarFechaFija and only then moves the session.
 * Session changes go through FechaPrg, which can refuse; the month commands touch MesActivo only
 * when it accepts.
 */
#include "ComandosFecha.h"

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/sesion/CodigoMes.h"
#include "ZerbatSQL/sesion/FechaSesion.h"
#include "ZerbatSQL/sesion/ParametrosSesion.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/sesion/ClaveUsuario.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/VbError.h"

namespace {

using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

const QString kAdvertencia = QStringLiteral("Advertencia...");
const QString kFechaActual = QStringLiteral("Fecha Actual");
const QString kFechaNueva = QStringLiteral("Fecha Nueva");
const QString kBorrarFecha = QStringLiteral("Borrar Fecha");
const QString kMismaFecha = QStringLiteral("Esta tratando de Establecer la misma Fecha");

QString Corta(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Callers pass locked as true for the date shown for comparison and false for the one the user
// types.
void AddFecha(zbt::basic::ZbtParametros& p, const QString& nombre, const QDate& valor, bool locked) {
  p.Add(nombre, QStringLiteral("Fecha"), QStringLiteral("Medium Date"), valor, {}, valor, locked);
}

// Returns void, so a command can tell the user and stop in one statement: return Aviso(...).
void Aviso(const QString& texto) { zbt::ui::message(texto, Buttons::Ok, Icon::Information, kAdvertencia); }

// Anything other than Yes counts as a refusal, so callers go on only after an explicit agreement.
bool Confirmar(const QString& texto) {
  return zbt::ui::message(texto, Buttons::YesNo, Icon::None, kAdvertencia) == Answer::Yes;
}

// Runs a date command; an unexpected failure is told and leaves the date.
template <typename F>
void ConManejador(F&& comando) {
  // In debug mode the command runs outside the try, so an error reaches the caller with its origin
  // intact.
  if (Programa().EnDepuracion) return comando();
  try {
    comando();
  } catch (const zbt::vb::VbError& e) {
    zbt::ui::message(QStringLiteral("Ocurrio el error ") + QString::number(e.number()) + QStringLiteral(": ") +
                         e.description() + QStringLiteral("\r\nLa fecha no se cambio"),
                     Buttons::Ok, Icon::Information, QStringLiteral("Error inesperado"));
  }
}

// Writes the fixed date (or releases it with a null date) through the
// company's function, which checks the authorisation again on the server:
// the shared accounts do not write parametros, and the date binds every
// session that logs in after it, the managers' too. False, told, when the
// server did not write it.
bool GuardarFechaFija(zbt::ado::ZbtADO& ed, const ResultadoAutorizacion& autoriza, const QDate& fecha) {
  const QVariant r = ed.Formula(QStringLiteral("fecha_servidor_fijar(%1, %2, %3)")
                                    .arg(zbt::ado::ValorSQL(autoriza.UsuarioAutoriza), zbt::ado::ValorSQL(autoriza.DigestoAutoriza),
                                         fecha.isValid() ? zbt::ado::LiteralFecha(fecha) : QStringLiteral("NULL")));
  // A missing or null answer becomes 99, a number no case below uses. Without this a failed call
  // would convert to 0 and be told as a wrong password. Only -1 means the date was written.
  const int veredicto = r.isValid() && !r.isNull() ? r.toInt() : 99;
  if (veredicto == -1) return true;
  QString motivo;
  switch (veredicto) {
    case 0: motivo = QStringLiteral("La contraseña no es válida. Vuelva a intentarlo"); break;
    case 1: motivo = DemasiadosIntentos(autoriza.UsuarioAutoriza); break;
    case 2: motivo = QStringLiteral("No Tiene privilegios suficiente para realizar este proceso"); break;
    case 3: motivo = QStringLiteral("El valor introducido en este campo debe ser una Fecha"); break;
    default: {
      // The error is copied before the next query, which runs on the same connection and could
      // replace the last error.
      const QString error = QStringLiteral("Ocurrio el error ") + QString::number(ed.LastErrorNumber()) + QStringLiteral(": ") +
                            ed.LastErrorDesc();
      // Tells a missing server function from a failure of another kind. A count of 0 gives the
      // advice to have an administrator log in; a count of 1, or no answer to this query, shows
      // the saved error instead.
      const QVariant hay = ed.Formula(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                                                     "DATABASE() AND ROUTINE_NAME = 'fecha_servidor_fijar'"));
      motivo = hay.isValid() && hay.toInt() == 0
                   ? QStringLiteral("Esta Base de Datos no tiene la función que fija la fecha del servidor: un "
                                    "administrador (root, Admin o un usuario de nivel 5) debe ingresar una vez para "
                                    "actualizarla.")
                   : error;
    }
  }
  zbt::ui::message(QStringLiteral("El servidor no aceptó la autorización de ") + autoriza.UsuarioAutoriza +
                       QStringLiteral(": ") + motivo + QStringLiteral("\r\nLa fecha no se cambio"),
                   Buttons::Ok, Icon::Exclamation, kAdvertencia);
  return false;
}

// An invalid fija means that no date is fixed now, and the rest of the command branches on it:
// whether the current date and the release option are offered, which limits the new date must meet
// and whether a confirmation is asked.
void CambiarFechaServidor(Sesion& g) {
  zbt::ado::ZbtADO* ed = g.fmED;
  // Without a data environment rs stays null, so that case and a failed query share the message
  // below. Past this check ed is not null, which the later *ed relies on.
  auto rs = ed ? ed->OpenRS(QStringLiteral("select * from parametros where variable = 'fechaprog';"), 2, 2) : nullptr;
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un error mientras consultaba la tabla [parametros]"));
    return;
  }
  QDate fija;
  if (rs->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("No existe Variable FechaProg"));
  } else if (const QString v = rs->value(QStringLiteral("Valor")).toString(); !v.isEmpty()) {
    fija = ConvertirAFecha(v, QStringLiteral("DD/MM/YYYY"));
  }

  zbt::basic::ZbtParametros dialogo;
  if (fija.isValid()) AddFecha(dialogo, kFechaActual, fija, true);
  AddFecha(dialogo, kFechaNueva, QDate::currentDate(), false);
  // Releasing has its own permission, 12_012, asked before the dialog is shown: the option appears
  // only when a date is fixed and the answer is exactly -1. The command itself depends on 12_010
  // below.
  if (fija.isValid() &&
      AutorizarProcedimiento(g, QStringLiteral("12_012"), 5, {}, QStringLiteral("IGNORAR"), {}, QStringLiteral("BD")) == -1)
    dialogo.Add(kBorrarFecha, QStringLiteral("LOGICO"), QStringLiteral("SI/NO"), false, {}, false, false);
  // Receives the authorising user and password digest, which GuardarFechaFija sends on so that the
  // server can check them again.
  ResultadoAutorizacion autoriza;
  if (AutorizarProcedimiento(g, QStringLiteral("12_010"), 5, {}, QStringLiteral("FORZARAUT"), {}, QStringLiteral("BD"),
                             &dialogo, &autoriza) == 0)
    return;

  // Existe comes before Item because the option may not have been added. Release is decided before
  // the new date is read, so a date typed together with it is ignored, and this session keeps its
  // working date.
  if (fija.isValid() && dialogo.Existe(kBorrarFecha) && dialogo.Item(kBorrarFecha).Valor().toBool()) {
    if (!Confirmar(QStringLiteral("Esta a punto de Borrar la Fecha Establecida en el Servidor para todos los "
                                  "Usuarios\r\n¿Esta seguro que desea Continuar?")))
      return;
    if (!GuardarFechaFija(*ed, autoriza, QDate())) return;
    MensajeEstado(QStringLiteral("Se ha liberado la Fecha para todos los usuarios"));
    return;
  }

  const QDate nueva = dialogo.Item(kFechaNueva).Valor().toDate();
  // A fixed date binds the sessions of this database: with a database per
  // year it never names another year.
  if (AnioDeOtraBase(nueva)) return Aviso(MensajeOtroAnio());
  if (fija.isValid()) {
    // A fixed date moves only forward and within its year. With 15/03/2024 fixed, 14/03 is refused
    // here, 15/03 as the same date and 02/01/2025 by the year check, while 16/03 passes. Another
    // year needs the date released first, and then only AnioDeOtraBase limits it.
    if (nueva < fija) return Aviso(QStringLiteral("No se permite establecer una Fecha Fija en el Servidor Inferior a la Fecha Actual"));
    if (nueva == fija) return Aviso(kMismaFecha);
    if (nueva.year() != fija.year()) return Aviso(MensajeOtroAnio());
  } else {
    // Asked only when no date was fixed, since that is when users become bound; moving an existing
    // date forward goes on without this question.
    if (!Confirmar(QStringLiteral("Esta a punto de Establecer una Fecha fija en el Servidor para todos los "
                                  "Usuarios. \r\n¿Esta seguro que desea Continuar?")))
      return;
  }
  // Written first: a date the server refused is not taken by this session
  // either. Once written it stands even when this session may not move to it.
  if (!GuardarFechaFija(*ed, autoriza, nueva)) return;
  // The empty first text makes the active month follow the date instead of MesInicial.
  FechaPrg(g, QString(), nueva);
  MensajeEstado(QStringLiteral("Se ha establecido una Nueva Fecha en el Servidor para todos los Usuarios"));
  MensajeEstado(QStringLiteral("Fecha: ") + Corta(nueva), 4);
}

// Writes nothing to parametros and needs no digest, because no server function checks the
// authorisation again. The new date is compared with the session's own date, so going back to an
// earlier day is possible as far as FechaPrg allows it.
void CambiarFechaTemporal(Sesion& g) {
  zbt::basic::ZbtParametros dialogo;
  AddFecha(dialogo, kFechaActual, g.FechaPrograma, true);
  AddFecha(dialogo, kFechaNueva, QDate::currentDate(), false);
  if (AutorizarProcedimiento(g, QStringLiteral("12_011"), 5, {}, {}, {}, QStringLiteral("BD"), &dialogo) == 0) return;
  const QDate nueva = dialogo.Item(kFechaNueva).Valor().toDate();
  if (nueva == g.FechaPrograma) return Aviso(kMismaFecha);
  if (AnioDeOtraBase(nueva)) return Aviso(MensajeOtroAnio());
  FechaPrg(g, QString(), nueva);
}

// Any answer but 0 lets the month jump go on; codigo is the permission of the particular jump.
bool AutorizarCambioMes(const Sesion& g, const QString& codigo) {
  return AutorizarProcedimiento(g, codigo, 5, {}, {}, QStringLiteral("Cambiar a Mes Inicial..."),
                                QStringLiteral("BD")) != 0;
}

}  // namespace

void mnuCambiarFecha_Click(Sesion& sesion) {
  // The lambda holds the session by reference, which is sound because ConManejador runs it before
  // returning.
  ConManejador([&sesion] { CambiarFechaServidor(sesion); });
}

void mnuCambiarFechaTmp_Click(Sesion& sesion) {
  ConManejador([&sesion] { CambiarFechaTemporal(sesion); });
}

void mnuMesINI_Click(Sesion& g) {
  if (!AutorizarCambioMes(g, QStringLiteral("12_020"))) return;
  const QString mes = g.MesInicial;
  // Passing mes as the flag makes FechaPrg check for open data windows even if the month does not
  // change. When it refuses, MesActivo stays as it was.
  if (FechaPrg(g, mes, FechaDeMes(mes))) g.MesActivo = mes;
}

void mnuMesCIERRE_Click(Sesion& g) {
  if (!AutorizarCambioMes(g, QStringLiteral("12_021"))) return;
  // The closing month works on the last day of the working year: AnioBD "2024" gives 31/12/2024.
  // The flag makes FechaPrg set the active month to MesInicial for the moment, and the lines below
  // replace it.
  if (!FechaPrg(g, g.MesInicial, QDate(Programa().AnioBD.toInt(), 12, 31))) return;
  // The session and the server session agree on the closing month, so the
  // views read the month the user now works in.
  g.MesActivo = MesCierre(Programa().AnioBD);
  // Must follow the assignment of MesActivo, as FechaPrg left the month before MesInicial here.
  g.MesAnterior = MesAnteriorDe(g.MesActivo);
  // FechaPrg stored MesInicial under MesAbierto in both parameter sets, so both are written again.
  FijarParametroApp(g, QStringLiteral("MesAbierto"), g.MesActivo);
  g.ParametrosPrg.setParametroPrg(QStringLiteral("MesAbierto"), g.MesActivo);
  // Only @MesACT is sent again; the dates and the period that FechaPrg sent still hold for 31
  // December.
  if (zbt::ado::ZbtADO* ed = g.fmED; ed && ed->CN())
    ed->ExecuteSQL(QStringLiteral("SET @MesACT = ") + zbt::ado::ValorSQL(g.MesActivo));
}
