/*
 * Resolves the keywords a view may use as parameter names or as default values. ClaveNombreVista
 * tries the session's own values first, then a fixed list of words; DefectoVista turns a default
 * word into a value and reports the keyword it matched. Both compare trimmed, upper-case text, and
 * both read sales options through opcionVentas, which goes through the session's module
 * configuration.
 */
#include "ZerbatSQL/views/ClavesVista.h"

#include <QStringList>

#include "ZerbatSQL/scripts/ParametrosSQL.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/views/ModulosCfg.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"

namespace {

QString opcionVentas(zbt::ado::ZbtADO& ed, Sesion& sesion, const QString& clave, const QString& defecto) {
  return ConfigModulos(sesion).CfgMod(ed, QStringLiteral("03VENTAS"))->ValorCol(clave, QStringLiteral("Valor"), defecto);
}

}  // namespace

std::optional<ValorClaveVista> ClaveNombreVista(zbt::ado::ZbtADO& ed, Sesion& sesion, const QString& nombre,
                                                const QString& idrs1) {
  const QString n = nombre.trimmed().toUpper();
  if (const auto valor = ValorSesion(sesion, n)) return ValorClaveVista{*valor, true};
  if (n == QLatin1String("HOY")) return ValorClaveVista{FechaSQL(QDate::currentDate()), true};
  if (n == QLatin1String("IDRS1")) return ValorClaveVista{idrs1, true};
  // The invalid QVariant leaves the value to be asked, yet locked stays true, unlike CONSOLIDADO
  // below.
  if (n == QLatin1String("MESFECHAINI") || n == QLatin1String("MESFECHAFIN")) return ValorClaveVista{QVariant(), true};
  if (n == QLatin1String("FORMULACOSTEO")) return ValorClaveVista{QStringLiteral("Existencia * CostoVal"), true};
  if (n == QLatin1String("CLIENTESJOINVENDEDORES"))
    return ValorClaveVista{EsPalabraSi(opcionVentas(ed, sesion, QStringLiteral("ClientesVendedores"), QStringLiteral("NO"))), true};
  if (n == QLatin1String("CONSOLIDADO")) {
    // With several branches the parameter is asked and left unlocked; otherwise it is fixed to
    // true.
    if (sesion.MultiSucursal) return ValorClaveVista{QVariant(), false};
    return ValorClaveVista{true, true};
  }
  return std::nullopt;
}

QVariant DefectoVista(zbt::ado::ZbtADO& ed, Sesion& sesion, const QString& palabra, QString& clave) {
  const QString p = palabra.trimmed().toUpper();
  clave.clear();
  if (p == QLatin1String("ANTERIOR")) {
    clave = p;
    return QStringLiteral("*");
  }
  if (p == QLatin1String("LISTAPRED")) {
    clave = p;
    return opcionVentas(ed, sesion, QStringLiteral("ListaPred"), QStringLiteral("1"));
  }
  // HOY skips the date lookup and comes back as the word itself, with clave empty.
  if (p != QLatin1String("HOY")) {
    if (const auto fecha = FechaDeClave(sesion, p)) {
      clave = p;
      return *fecha;
    }
  }
  // An unmatched word is returned trimmed and in upper case: " abc " gives "ABC" with clave "".
  return p;
}
