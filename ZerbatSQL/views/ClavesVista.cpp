#include "ZerbatSQL/views/ClavesVista.h"

#include <QStringList>

#include "ZerbatSQL/scripts/ParametrosSQL.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/views/ModulosCfg.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"

namespace {

QString opcionVentas(zbt::ado::ZbtADO& ed, const QString& clave, const QString& defecto) {
  return ConfigModulos().CfgMod(ed, QStringLiteral("03VENTAS"))->ValorCol(clave, QStringLiteral("Valor"), defecto);
}

}  // namespace

std::optional<ValorClaveVista> ClaveNombreVista(zbt::ado::ZbtADO& ed, const QString& nombre, const QString& idrs1) {
  const QString n = nombre.trimmed().toUpper();
  if (const auto sesion = ValorSesion(n)) return ValorClaveVista{*sesion, true};
  if (n == QLatin1String("HOY")) return ValorClaveVista{FechaSQL(QDate::currentDate()), true};
  if (n == QLatin1String("IDRS1")) return ValorClaveVista{idrs1, true};
  if (n == QLatin1String("MESFECHAINI") || n == QLatin1String("MESFECHAFIN")) return ValorClaveVista{QVariant(), true};
  if (n == QLatin1String("FORMULACOSTEO")) return ValorClaveVista{QStringLiteral("Existencia * CostoVal"), true};
  if (n == QLatin1String("CLIENTESJOINVENDEDORES"))
    return ValorClaveVista{EsPalabraSi(opcionVentas(ed, QStringLiteral("ClientesVendedores"), QStringLiteral("NO"))), true};
  if (n == QLatin1String("CONSOLIDADO")) {
    if (SesionActual().MultiSucursal) return ValorClaveVista{QVariant(), false};
    return ValorClaveVista{true, true};
  }
  return std::nullopt;
}

QVariant DefectoVista(zbt::ado::ZbtADO& ed, const QString& palabra, QString& clave) {
  const QString p = palabra.trimmed().toUpper();
  clave.clear();
  if (p == QLatin1String("ANTERIOR")) {
    clave = p;
    return QStringLiteral("*");
  }
  if (p == QLatin1String("LISTAPRED")) {
    clave = p;
    return opcionVentas(ed, QStringLiteral("ListaPred"), QStringLiteral("1"));
  }
  if (p != QLatin1String("HOY")) {
    if (const auto fecha = FechaDeClave(p)) {
      clave = p;
      return *fecha;
    }
  }
  return p;
}
