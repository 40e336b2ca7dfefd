// The toolbar's own dependency control of the new, edit and delete
// commands: a closed month refuses every command; then the definition's own
// control (Ganchos.Dependencias), which the area owning its business
// registers, may refuse too or add statements to the command's batch.
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

bool BotonesStandard::ControlDependencias(ComandoBarra comando, cScriptSQL& xscr) {
  const Sesion* sesion = contexto_.sesion.get();
  if (!ed_ || !sesion) return true;
  QString codigo, descripcion;
  if (ed_->DependenciaMes(TablaPri(), sesion->MesActivo, codigo, descripcion)) {
    zbt::ui::message(QStringLiteral("Codigo de Bloqueo ") + codigo + QStringLiteral(": ") + descripcion,
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Control de Dependencias"));
    return false;
  }
  return !Ganchos.Dependencias || Ganchos.Dependencias(*this, comando, xscr);
}
