/*
 * Cuts the CREATE TABLE statement of the invoicing table out of the schema text and runs it; when
 * it cannot be found, nothing is executed and the result is false.
 */
#include "ZerbatSQL/containers/TablaFacturacion.h"

#include "ZerbatSQL/basedatos/TextosBaseDatos.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

QString SentenciaTablaFacturacion() {
  const QString esquema = leerTexto(kEsquema);
  const QString inicio = QStringLiteral("CREATE TABLE `") + kTablaFacturacion + QStringLiteral("` (");
  const qsizetype desde = esquema.indexOf(inicio);
  if (desde < 0) return {};
  // The first ";" after the opening ends the statement, so the table's definition must hold none
  // inside.
  const qsizetype hasta = esquema.indexOf(QLatin1Char(';'), desde);
  if (hasta < 0) return {};
  return esquema.mid(desde, hasta - desde + 1);
}

bool ScriptActualizacion(zbt::ado::ZbtADO& ed) {
  const QString sentencia = SentenciaTablaFacturacion();
  return !sentencia.isEmpty() && ed.ExecuteSQL(sentencia);
}
