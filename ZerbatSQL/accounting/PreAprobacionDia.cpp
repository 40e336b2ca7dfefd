/*
 * Runs the day's pre-approval or its reversal through one shared path. The action only picks a set
 * of texts, and that set also carries the switch handed to the script, so wording and effect are
 * chosen together. The status bar is written before the run and again with the outcome.
 */
#include "ZerbatSQL/accounting/PreAprobacionDia.h"

#include "ZerbatSQL/accounting/ScriptAprobacion.h"

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/scripts/Scripts.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"

const TextosAccionDia& TextosDe(AccionDia accion) {
  // Both sets are static because a reference to them is returned and must outlive the call.
  static const TextosAccionDia kPreAprobar{QStringLiteral("12_116"), QStringLiteral("PreAprobando Documentos del dia "),
                                           QStringLiteral("SW = -1"), QStringLiteral("PreAprobado"),
                                           QStringLiteral("PreAprobar")};
  static const TextosAccionDia kRevertir{QStringLiteral("12_111"),
                                         QStringLiteral("Revirtiendo PreAprobado en Documentos del dia "),
                                         QStringLiteral("SW = 0"), QStringLiteral("Revertido PreAprobado"),
                                         QStringLiteral("Revertir PreAprobado")};
  // Only Revertir selects the reversal; another value falls to pre-approval.
  return accion == AccionDia::Revertir ? kRevertir : kPreAprobar;
}

QString FechaDeLaAccion(const Sesion& sesion) {
  return zbt::vb::Format(sesion.FechaPrograma, QStringLiteral("Short Date"));
}

bool EjecutarAccionDia(Sesion& sesion, AccionDia accion) {
  const TextosAccionDia& t = TextosDe(accion);
  const QString fecha = FechaDeLaAccion(sesion);
  MensajeEstado(t.Estado + fecha);
  const bool ok = CorrerScriptAprobacion(sesion, sesion.ED(), QStringLiteral("AprobarDia"),
                                         {QStringLiteral("ACCION = PAP"), t.SW});
  // A cancel at the script's questions changed nothing and failed nothing.
  if (!ok && sesion.Cache<Scripts>().Cancelado) {
    MensajeEstado(QStringLiteral("Operacion cancelada"));
    return false;
  }
  // Hecho is a participle and Fallo an infinitive because they complete different sentences: "Se
  // han PreAprobado correctamente..." on success, "No se pudo PreAprobar el dia..." on failure.
  const QString texto = ok ? QStringLiteral("Se han ") + t.Hecho + QStringLiteral(" correctamente los Documentos del dia ") + fecha
                           : QStringLiteral("No se pudo ") + t.Fallo + QStringLiteral(" el dia ") + fecha +
                                 QStringLiteral(". Consulte a Soporte Tecnico");
  zbt::ui::message(texto);
  MensajeEstado(texto);
  return ok;
}
