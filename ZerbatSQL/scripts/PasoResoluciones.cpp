// Step 3509 of the 3.5 upgrade: the billing resolutions, the resolution each
// cash box uses per document type, and the resolution an exit document was
// numbered under. Each part is made when it is missing and every statement
// is judged, so a run stopped after the first table is completed by the next.
#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"
#include "ZerbatSQL/scripts/PasoActualizacion.h"
#include "ZerbatSQL/scripts/Tabla.h"

bool Actualizacion3509Programa(ZbtUpdateBD& u) {
  PasoActualizacion p(u, 3509);
  for (const QString& tabla : {QStringLiteral("resoluciones"), QStringLiteral("cajas_res")})
    if (!p.Leer(tabla) && !p.Ejecutar(SentenciaTablaEsquema(tabla))) return p.Fallar();
  const TablaPtr salidas = p.Leer(QStringLiteral("documentossalida"));
  if (!salidas) return p.Fallar();
  QStringList cambios;
  if (!TieneColumna(*salidas, QStringLiteral("Resolucion")))
    cambios << QStringLiteral("ADD COLUMN `Resolucion` varchar(20) DEFAULT NULL") + Despues(*salidas, QStringLiteral("NumCaja"));
  if (!TieneLlaveForanea(*salidas, QStringLiteral("DocSal_Resoluciones_fky"), QStringLiteral("resoluciones"),
                         QStringLiteral("CASCADE")))
    cambios << QStringLiteral("ADD CONSTRAINT `DocSal_Resoluciones_fky` FOREIGN KEY (`Resolucion`) REFERENCES `resoluciones` "
                              "(`NumeroRes`) ON UPDATE CASCADE");
  if (!cambios.isEmpty() && !p.Ejecutar(QStringLiteral("ALTER TABLE documentossalida ") + cambios.join(QStringLiteral(", "))))
    return p.Fallar();
  return true;
}
