#include "ZerbatSQL/panels/NumeroDocumento.h"

#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"

QString NumeroDocumento(zbt::ado::ZbtADO& ed, const Sesion& s, const QString& tipo) {
  zbt::ado::ZbtFuente fuente;
  fuente.setED(&ed);
  fuente.setID(tipo);
  // A type that could not be read keeps the reason of the failed read.
  if (!fuente.Existe()) return {};
  QString aviso;
  fuente.ConfigConsec(s.CajaActiva, s.SucursalActiva, aviso);
  const QString numero = ed.NuevoComprobante(&fuente, s.SucursalActiva, s.CajaActiva, aviso);
  if (numero.trimmed().isEmpty() || numero.trimmed().toUpper() == QLatin1String("ERROR")) return {};
  return numero;
}
