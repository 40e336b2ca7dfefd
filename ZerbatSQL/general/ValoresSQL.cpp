/*
 * Finds a field's position by name and runs a generator statement, giving the value it produces as
 * text.
 */
#include "ZerbatSQL/general/ValoresSQL.h"

#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"

short IndiceCampo(const QString& Nombre, const zbt::recordset::RecordsetPtr& Rs) {
  if (!Rs) return 0;
  const auto& campos = Rs->fields();
  for (int i = 0; i < campos.size(); ++i)
    if (campos[i].name.toUpper() == Nombre.toUpper()) return short(i);
  return 0;
}

QString GenerarValorSQL(zbt::ado::ZbtADO& Conexion, const QString& Sentencia) {
  zbt::ado::ZbtADO* ed = &Conexion;
  zbt::recordset::RecordsetPtr rs;
  // The recordset is kept outside the step, so a repeated run replaces it. The statement is added
  // to the error for the prompt.
  const auto abrir = [&]() -> std::optional<zbt::ui::StepError> {
    rs = ed ? ed->OpenRS(Sentencia) : nullptr;
    if (rs) return std::nullopt;
    zbt::ui::StepError error = ed ? zbt::ado::ErrorDelEntorno(*ed) : zbt::ui::StepError{};
    error.sql = Sentencia;
    return error;
  };
  if (zbt::ui::runStep(abrir) != zbt::ui::StepResult::Done) return {};
  // The value is read at index 1, so a row with a single column is reported just like an empty
  // result.
  if (rs->recordCount() < 1 || rs->fields().size() < 2) {
    zbt::ui::dialogs().message({QStringLiteral("Error inesperado"), zbt::ui::errorPromptText({}),
                                zbt::ui::Buttons::AbortRetryIgnore, zbt::ui::Icon::Critical, 1});
    return {};
  }
  const QVariant v = rs->value(1);
  rs->close();
  return v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("1");
}
