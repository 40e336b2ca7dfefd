/*
 * Stands between the areas that ask for parameters and the dialog that edits them.
 * InstalarDialogoParametros must run first, since the installed function does the editing. Each
 * request is checked before it is passed on, and a refused one shows its reason and returns false.
 */
#include "ZerbatSQL/contexto/DialogoParametros.h"

#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"

namespace {

EditorParametros& editor() {
  static EditorParametros e;
  return e;
}

// Why a request cannot be shown, "" when it can.
QString motivoRechazo(const PeticionParametros& p) {
  // The pointer is tested before its Count is read.
  if (!p.Parametros || p.Parametros->Count() == 0) return QStringLiteral("No hay parametros para solicitar");
  // 41 parameters still pass; 42 are refused.
  if (p.Parametros->Count() > kMaxParametrosDialogo)
    return QStringLiteral("Son demasiados parametros para el dialogo (hasta ") + QString::number(kMaxParametrosDialogo) +
           QStringLiteral(")");
  if (!editor()) return QStringLiteral("No hay un dialogo de parametros instalado");
  return {};
}

}  // namespace

// Replaces whatever was installed before.
void InstalarDialogoParametros(EditorParametros e) { editor() = std::move(e); }

bool MostrarDialogoParametros(const PeticionParametros& peticion) {
  const QString motivo = motivoRechazo(peticion);
  if (!motivo.isEmpty()) {
    zbt::ui::message(motivo, zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation,
                     peticion.Titulo.isEmpty() ? QStringLiteral("Parametros") : peticion.Titulo);
    return false;
  }
  // Reached only with an installed function, which motivoRechazo has checked.
  return editor()(peticion);
}

bool MostrarDialogoParametros(zbt::basic::ZbtParametros& parametros, const QString& titulo) {
  PeticionParametros p;
  p.Parametros = &parametros;
  p.Titulo = titulo;
  return MostrarDialogoParametros(p);
}
