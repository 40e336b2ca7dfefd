/*
 * Reads the sales options from the rows of a configuration block, supplying a default for each row
 * that is missing.
 */
#include "ZerbatSQL/documents/OpcionesVentas.h"

#include "ZerbatSQL/views/ModulosCfg.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"

OpcionesVentas LeerOpcionesVentas(const zbt::basic::ZbtDividirSeccion& cfg, uint8_t PuestoActivo) {
  const auto valor = [&](const char* clave, const QString& defecto) {
    return cfg.ValorCol(QLatin1String(clave), QStringLiteral("Valor"), defecto);
  };
  OpcionesVentas o;
  o.ClientesVendedores = EsPalabraSi(valor("ClientesVendedores", QStringLiteral("NO")));
  o.SolicitarVendedor = EsPalabraSi(valor("SolicitarVendedor", QStringLiteral("NO")));
  o.GenerarEnBodegaActiva = EsPalabraSi(valor("GenerarEnBodegaActiva", QStringLiteral("SI")));
  const QString puesto = QString::number(PuestoActivo);
  const QString bodegas = valor("BodegasFacturacion", puesto).trimmed();
  // A row that is present but blank also falls back to the workstation, so the list has at least
  // one entry; "1,2,PA" gives last index 2.
  o.BodegasFacturacion = bodegas.isEmpty() ? QStringList{puesto} : bodegas.split(QLatin1Char(','));
  o.IdxUltimaBodega = uint8_t(o.BodegasFacturacion.size() - 1);
  return o;
}
