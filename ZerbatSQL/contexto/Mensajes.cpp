/*
 * Hands messages from the program's areas to the dialog layer: button boxes, a text viewer,
 * status-bar text and guarded steps. AvisarNoGuardado picks a wording and goes through
 * MsgBoxPersonal; the other functions call zbt::ui themselves. PasoConAviso is the one that takes
 * a callback, whose exceptions it turns into values that runStep can show.
 */
#include "Mensajes.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/ui/StatusBar.h"
#include "platform/vb/VbError.h"

int MsgBoxPersonal(const QString& TituloDlg, const QString& MensajeDlg, const QString& MsgBotones, int IdxDefault,
                   int idxCancel, int AncBoton, long HelpContextID, const QString& Sen_SQL) {
  zbt::ui::PersonalRequest r;
  r.title = TituloDlg;
  r.message = MensajeDlg;
  r.buttons = MsgBotones;
  r.defaultIndex = IdxDefault;
  r.cancelIndex = idxCancel;
  r.buttonWidth = AncBoton;
  r.helpContext = HelpContextID;
  r.sql = Sen_SQL;
  return zbt::ui::dialogs().personal(r);
}

void AvisarNoGuardado(NoGuardado forma, long numero, const QString& descripcion, const QString& sentencia) {
  struct Forma {
    const char* titulo;
    const char* texto;
    int boton, ancho;
  };
  static const Forma formas[] = {
      {"Error Guardando Regsitro",
       "Ocurrio el error No. %1: %2\r\n\r\nEl registro no se guardo. Para ver la Sentencia SQL haga Click en el Logo", 1, 6000},
      {"Error guardando datos...", "Ocurrio el error %1: %2\r\nPara ver la sentencia que provoco el error haga click en el Logo", 0,
       5000},
  };
  // Registro takes entry 0 and every other value entry 1, so a value added to NoGuardado shows the
  // grid row's wording until this choice is extended.
  const Forma& f = formas[forma == NoGuardado::Registro ? 0 : 1];
  // The number fills %1 first and the server's text goes in last, so a "%1" inside that text is
  // left as it stands.
  MsgBoxPersonal(QString::fromUtf8(f.titulo), QString::fromUtf8(f.texto).arg(numero).arg(descripcion),
                 QStringLiteral("Aceptar"), f.boton, f.boton, f.ancho, 0, sentencia);
}

void MostrarTexto(const QString& Texto, const QString& Titulo) { zbt::ui::dialogs().showText(Texto, Titulo); }

bool MensajeEstado(const QString& Texto, int Panel) { return zbt::ui::statusText(Texto, Panel); }

bool PasoConAviso(const QString& Titulo, const std::function<void()>& Paso) {
  zbt::ui::StepOptions opciones;
  opciones.title = Titulo;
  const auto r = zbt::ui::runStep(
      [&]() -> std::optional<zbt::ui::StepError> {
        try {
          Paso();
          return std::nullopt;
        } catch (const zbt::vb::VbError& e) {
          // A VbError brings its own number; other standard exceptions have none and are shown
          // under kInvalidCall.
          return zbt::ui::StepError{e.number(), e.description(), {}};
        } catch (const std::exception& e) {
          return zbt::ui::StepError{zbt::vb::kInvalidCall, QString::fromUtf8(e.what()), {}};
        }
      },
      opciones);
  // Ignored counts as going on, so true does not prove that Paso ran to its end.
  return r == zbt::ui::StepResult::Done || r == zbt::ui::StepResult::Ignored;
}
