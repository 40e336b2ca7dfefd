#include "ZerbatSQL/basedatos/MayusculasServidor.h"

#include <QVariant>

#include "libs/ZbtAdoDB/ZbtADO.h"

QString RechazoMayusculasServidor(zbt::ado::ZbtADO& ed) {
  const QVariant valor = ed.Formula(QStringLiteral("@@lower_case_table_names"));
  if (!valor.isValid())
    return QStringLiteral("No se pudo consultar la configuración del Servidor (lower_case_table_names): ") + ed.LastErrorDesc();
  // 1 keeps the names in lower case, 2 keeps them as given and compares them
  // in lower case: either compares without letter case.
  if (valor.toInt() != 0) return {};
  return QStringLiteral(
      "El Servidor de Base de Datos distingue mayúsculas y minúsculas en los nombres de las tablas "
      "(lower_case_table_names = 0) y las Bases de Datos de ZerbatSQL las nombran sin distinguirlas.\r\n"
      "El Servidor debe iniciarse con lower_case_table_names = 1 (sección [mysqld] de su configuración), "
      "un valor que se fija al crear su directorio de datos. No se hizo ningún cambio; consulte a Soporte Tecnico");
}
