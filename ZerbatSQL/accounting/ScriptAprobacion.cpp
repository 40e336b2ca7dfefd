#include "ZerbatSQL/accounting/ScriptAprobacion.h"

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/scripts/Scripts.h"

bool CorrerScriptAprobacion(Sesion& sesion, zbt::ado::ZbtADO& ed, const QString& nombre, const QStringList& valores) {
  Scripts& motor = sesion.Cache<Scripts>();
  // Cancelado then tells the caller whether this run ended in the user's cancel.
  motor.Cancelado = false;
  ScriptPtr script = motor.IdScr(nombre, QStringLiteral("RES"));
  if (!script || !script->Ok) return false;
  for (const QString& v : valores) script->setParametro(v);
  // A question the user cancelled leaves placeholders unfilled: nothing of
  // the script may run then.
  if (!motor.GenerarSQL(*script)) return false;
  if (Programa().EnDepuracion) MostrarTexto(script->StrSQL);
  bool ok = false;
  script->Ejecutar(ed, ok);
  return ok;
}
