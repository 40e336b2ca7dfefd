/*
 * Runs one step under runStep and sorts the error it leaves in the data environment into success,
 * a notice or an error prompt.
 */
#include "ZerbatSQL/forms/PasoGuardado.h"

#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"

bool PasoDespuesDeGuardar(zbt::ado::ZbtADO& ed, const std::function<void()>& paso) {
  const auto r = zbt::ui::runStep([&]() -> std::optional<zbt::ui::StepError> {
    // An error the environment already held before the step is not the step's.
    const long antes = ed.LastErrorNumber();
    const QString sqlAntes = ed.LastErrorSQL();
    paso();
    // An error counts as old only when both number and statement match: number 5 before and after
    // passes with the same SQL, but is judged as new with another.
    if (ed.LastErrorNumber() == 0 || (ed.LastErrorNumber() == antes && ed.LastErrorSQL() == sqlAntes)) return std::nullopt;
    // "... the RELOAD privilege(s) ..." or, in Spanish, "... privilegio(s) RELOAD ...".
    const QString desc = ed.LastErrorDesc().toUpper();
    // Upper case and the stem PRIVILEG cover both languages' wording.
    if (desc.contains(QStringLiteral("RELOAD")) && desc.contains(QStringLiteral("PRIVILEG"))) {
      zbt::ui::message(QStringLiteral("Los cambios efectuados no surtiran efecto hasta que reinicie el Servidor"),
                       zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Cuenta de usuario limitada"));
      return std::nullopt;
    }
    return zbt::ui::StepError{ed.LastErrorNumber(), ed.LastErrorDesc(), {}};
  });
  return r != zbt::ui::StepResult::Aborted;
}
