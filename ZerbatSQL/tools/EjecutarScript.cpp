// The scripts the maintenance commands run: the superuser's "Ejecutar Script"
// and the accounting structure update. Both run the statements the engine
// cut before any value went in, so a value never becomes a statement.
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/scripts/Scripts.h"
#include "ZerbatSQL/tools/ProcedimientosEspeciales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

namespace {

using zbt::vb::kCrLf;

// A script with a statement the server commits by itself (DDL) cannot be
// undone past it: the run's report says up to where it stayed, and the user
// reads it beside the failure.
QString LoConfirmado(const QString& informe) {
  // Only the report's first line, up to the first CR LF, is tested and repeated to the user; the
  // rest of the report is left out of the message.
  const QString cabeza = informe.section(kCrLf, 0, 0);
  // Without that notice the answer is empty, so both callers append it to their failure text
  // unconditionally; with it, two line breaks set it apart.
  return cabeza.contains(QLatin1String("Quedaron confirmadas")) ? kCrLf + kCrLf + cabeza : QString();
}

// Gets a loaded script from the resources by typed name, or from a chosen file. A null answer
// means there is nothing to run and anything worth telling was already shown, so the caller just
// returns.
ScriptPtr ScriptElegido() {
  const int origen = MsgBoxPersonal(QStringLiteral("Origen de Script"),
                                    QStringLiteral("Puede Ejecutar un Script desde un Archivo o desde el Archivo de Recursos ") +
                                        kCrLf + QStringLiteral("Elija el Origen del Script"),
                                    QStringLiteral("Archivo de Recursos; Examinar...; Cancelar"), 1, 2, 2600);
  // The answer is the position of the pressed button in the list, from 0: resources, browse,
  // cancel.
  if (origen == 0) {
    const QString nombre =
        zbt::ui::dialogs().inputBox(QStringLiteral("Digite el Nombre del Script"), QStringLiteral("Ejecutar Script"), QString());
    // A blank or dismissed name counts as a change of mind and ends without a message, unlike a
    // name that is not found.
    if (nombre.trimmed().isEmpty()) return nullptr;
    ScriptPtr s = ScriptsApp().IdScr(nombre, QStringLiteral("RES"));
    if (!s || !s->Ok) {
      zbt::ui::message(QStringLiteral("No se encontro el Script"));
      return nullptr;
    }
    return s;
  }
  if (origen != 1) return nullptr;
  zbt::ui::FileRequest pedido;
  pedido.title = QStringLiteral("Buscar Script");
  pedido.filter = QStringLiteral("ZbtScript (*.Sql)|*.Sql");
  pedido.folder = zbt::basic::sistemaArchivos().RutaApp();
  const zbt::ui::FileResult archivo = zbt::ui::dialogs().openFile(pedido);
  ScriptPtr s = ScriptsApp().IdScr(QString(), QStringLiteral("FILE"), archivo.cancelled() ? QString() : archivo.path);
  if (!s || !s->Ok) {
    zbt::ui::message(QStringLiteral("Ocurrió un error cargando el Script"));
    return nullptr;
  }
  return s;
}

}  // namespace

// Checks the user before any dialog opens, then chooses, fills, generates and runs the script in
// that order. Each step that fails ends the command before the next one.
void mnuExecuteScript_Click(zbt::ado::ZbtADO& ed, const Sesion& sesion) {
  if (sesion.UsuarioActivo != QLatin1String("root")) {
    zbt::ui::message(QStringLiteral("Usted no está autorizado para ejecutar Scripts."));
    return;
  }
  ScriptPtr s = ScriptElegido();
  if (!s) return;
  // Only a script that has this parameter receives it, and before GenerarSQL, so the generated
  // text can take it up. It carries the last two characters of the session year: "2024" gives
  // "ANOFISCAL = 24".
  if (s->ObtenerParametro(QStringLiteral("ANOFISCAL")))
    s->setParametro(QStringLiteral("ANOFISCAL = ") + Programa().AnioSesion.trimmed().right(2));
  if (!ScriptsApp().GenerarSQL(*s)) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error obteniendo informacion del Script"));
    return;
  }
  if (Programa().EnDepuracion) MostrarTexto(s->StrSQL);
  bool ok = false;
  // The run takes the list of separate statements; the joined text in StrSQL serves only for
  // display.
  const QString informe = ed.EjecutarSentencias(s->Sentencias, ok, true);
  if (Programa().EnDepuracion) MostrarTexto(s->StrSQL);
  if (!ok) {
    MensajeEstado(QStringLiteral("El Script no se pudo Ejecutar. Consulte a Soporte Tecnico"), 1);
    // The failing statement travels as the last argument, apart from the message, and appears when
    // the user clicks the logo.
    MsgBoxPersonal(QStringLiteral("Error ejecutando Scripts"),
                   QStringLiteral("Ocurrio un error Ejecutando el Script ") + kCrLf +
                       QStringLiteral("Para ver la sentencia que provocó el error haga Click en el Logo") + LoConfirmado(informe),
                   QStringLiteral("Aceptar"), 0, 0, 6000, 0, ed.LastErrorSQL());
    return;
  }
  MensajeEstado(QStringLiteral("El Script se ha Ejecutado de manera satisfactoria"), 1);
  zbt::ui::message(QStringLiteral("Proceso terminado"));
}

// Runs one fixed script from the resources. If it cannot be loaded or generated the update ends
// silently, before the user is asked anything.
void ActualizarEstructuraContable(zbt::ado::ZbtADO& ed) {
  ScriptPtr s = ScriptsApp().IdScr(QStringLiteral("06ActualizacionContabilidad32"), QStringLiteral("RES"));
  if (!s || !s->Ok || !ScriptsApp().GenerarSQL(*s)) return;
  if (Programa().EnDepuracion) MostrarTexto(s->StrSQL);
  const zbt::ui::Answer r = zbt::ui::message(QStringLiteral("Esta seguro que desea ejecutar el Script << ") + s->ID() +
                                                 QStringLiteral(" >>"),
                                             zbt::ui::Buttons::YesNo, zbt::ui::Icon::None, QStringLiteral("Advertencia"));
  // Any answer but Yes, including a closed dialog, leaves the database untouched, since nothing
  // has been executed yet.
  if (r != zbt::ui::Answer::Yes) return;
  bool ok = false;
  const QString informe = s->Ejecutar(ed, ok);
  if (!ok) {
    // Joins the database's reason with the notice of what stayed committed, so the user knows
    // whether the structure was left partly updated.
    zbt::ui::message(QStringLiteral("No se Ejecuto el Script") + kCrLf + kCrLf + ed.LastErrorDesc() + LoConfirmado(informe));
    return;
  }
  zbt::ui::message(QStringLiteral("Proceso terminado"));
}
