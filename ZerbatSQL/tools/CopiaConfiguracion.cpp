/*
 * Copies the configuration tables one after another into the backup database and gathers a result
 * line for each reported one, to show them together at the end.
 */
#include "CopiaConfiguracion.h"

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/tools/CopiasRespaldo.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

void CopiarConfiguracion(zbt::ado::ZbtADO& ed, const QDateTime& momento) {
  // When this fails the connection is reopened and the command ends without copying.
  if (!ed.VariablesEntorno()) {
    ed.ReAbrirCN();
    return;
  }
  const QString respaldo = NombreBaseRespaldo(ed.BaseDatosActiva());
  if (!AsegurarBaseRespaldo(ed, respaldo)) return;
  // One stamp for all the tables marks them as a set. A second run within the same minute meets
  // names that already exist, so its copies fail.
  const QString sello = SelloMinuto(momento);
  auto copiar = [&](const QString& tabla) {
    return CopiarEnRespaldo(ed, respaldo, tabla + QLatin1Char('_') + sello,
                            QStringLiteral("SELECT * FROM ") + zbt::ado::NombreSQL(tabla) + QLatin1Char(';'));
  };
  QString resultado = QStringLiteral("Resultados: ");
  auto informar = [&](const QString& tabla) {
    resultado += QStringLiteral("\r\n") + tabla + (copiar(tabla) ? QStringLiteral(" Ok") : QStringLiteral(" Falló"));
  };
  // The module tree is kept only beside the forms it offers.
  if (copiar(QStringLiteral("menup"))) informar(QStringLiteral("menu"));
  const ValoresPrograma& p = Programa();
  for (const QString& tabla : {p.NombreTablaVistas, p.NombreTablaForms, p.NombreTablaReportes,
                               QStringLiteral("permisos_especiales")})
    informar(tabla);
  zbt::ui::message(resultado);
}
