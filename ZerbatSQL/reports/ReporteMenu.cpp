/*
 * Asks for the print options of a report, then runs one generator over the given data. The dialog
 * fills in the local variables that GenRpt receives, so it must come first; without a session, or
 * when it returns false, nothing is printed.
 */
#include "ZerbatSQL/reports/ReporteMenu.h"

#include <QCoreApplication>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"

void ImprimirReporteDeMenu(const std::shared_ptr<Sesion>& sesion, AnfitrionVentanas& anfitrion, const QString& NombreBase,
                           const zbt::recordset::RecordsetPtr& Datos) {
  qint32 destino = 1;
  QString nombreRpt, carpeta;
  quint8 tipoInforme = 0;
  bool libro = false, enumerar = false;
  // The print options read the report table on the session's environment.
  if (!sesion) return;
  ContextoVentana contexto;
  contexto.sesion = sesion;
  contexto.ED = sesion->fmED;
  contexto.anfitrion = &anfitrion;
  if (!DialogoImpresion(contexto, destino, NombreBase, nombreRpt, tipoInforme, carpeta, QString(), libro, enumerar)) return;
  // Handles pending events, such as repaints after the dialog closes, before the job starts.
  QCoreApplication::processEvents();
  ZbtImpresora generador(*sesion, anfitrion);
  generador.GenRpt(nombreRpt, Datos, false, 0, nullptr, nullptr, destino, QString(), carpeta, libro, false);
}
