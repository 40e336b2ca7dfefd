#include "ZerbatSQL/login/PasoIngreso.h"

#include "libs/ZbtAdoDB/OcultarClaves.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/ErrorStep.h"

bool PasoIngreso(zbt::ado::ZbtADO& ed, const QString& sql) {
  const auto resultado = zbt::ui::runStep([&]() -> std::optional<zbt::ui::StepError> {
    if (ed.ExecuteSQL(sql)) return std::nullopt;
    return zbt::ui::StepError{ed.LastErrorNumber(), ed.LastErrorDesc(), zbt::ado::OcultarClaves(sql)};
  });
  return resultado == zbt::ui::StepResult::Done || resultado == zbt::ui::StepResult::Ignored;
}

void ErrorIngreso(long numero, const QString& descripcion) {
  zbt::ui::runStep([&] { return std::optional<zbt::ui::StepError>(zbt::ui::StepError{numero, descripcion, QString()}); });
}
