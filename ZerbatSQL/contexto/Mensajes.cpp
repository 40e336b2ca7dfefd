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
          return zbt::ui::StepError{e.number(), e.description(), {}};
        } catch (const std::exception& e) {
          return zbt::ui::StepError{zbt::vb::kInvalidCall, QString::fromUtf8(e.what()), {}};
        }
      },
      opciones);
  return r == zbt::ui::StepResult::Done || r == zbt::ui::StepResult::Ignored;
}
