/*
 * Rounds an amount to a multiple of a step read from the REDONDEAR option, where numbered levels
 * choose the step. CargarRedondeo keeps the parsed rules in the session's cache, has Cargar fill
 * them when needed and asks Paso for the step. Without rules the amount comes back unchanged and
 * silently; with unusable ones it also comes back unchanged, but Avisar tells the user.
 */
#include "ZerbatSQL/general/Redondeo.h"

#include <cstdlib>
#include <optional>

#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::vb::Currency;

namespace {

// cargadas tells whether lector and niveles can be used; avisado limits the warning to one per
// load of the rules.
struct Reglas {
  bool cargadas = false;
  bool avisado = false;
  zbt::basic::ZbtDividirSeccion lector;
  QString niveles;
};

void Cargar(zbt::ado::ZbtADO& ed, Reglas& r) {
  const auto rs = ed.OpenRS(QStringLiteral("SELECT * FROM configuracion WHERE Opcion = 'REDONDEAR'"), 1, 3, false, true);
  if (!rs || rs->recordCount() < 1) {
    // Left unloaded, so the next call queries the table again.
    r.cargadas = false;
    return;
  }
  r.lector.ConfigSeccion(zbt::ado::zbtAdoBL().CargarTexto(rs, QStringLiteral("datos")));
  r.niveles = r.lector.ValorClave(QStringLiteral("Niveles"), QStringLiteral("0"));
  r.cargadas = true;
  r.avisado = false;
  rs->close();
}

qint64 Entero(const QString& texto) {
  // A setting that is not a number raises a VbError, which CargarRedondeo catches and turns into
  // the warning.
  if (!zbt::vb::IsNumeric(texto)) zbt::vb::raiseTypeMismatch();
  return zbt::vb::CLng(texto);
}

// The step of the first level that applies to the amount; 0 when none does.
qint64 Paso(const Reglas& r, const Currency& valor) {
  const qint64 niveles = Entero(r.niveles);
  for (qint64 i = 1; i <= niveles; ++i) {
    const QString clave = QStringLiteral("Nivel%1").arg(i);
    const QString oper = r.lector.ValorCol(clave, QStringLiteral("Oper"), QStringLiteral(">"));
    const qint64 limite = Entero(r.lector.ValorCol(clave, QStringLiteral("Limite"), QStringLiteral("10000000")));
    // The limit is in whole units and is scaled to compare exactly. With "<" and 1000, an amount
    // of 1000 or more goes on to the next level.
    if (oper == QLatin1String("<") && !(valor < Currency::fromRaw(limite * Currency::kScale))) continue;
    return Entero(r.lector.ValorCol(clave, QStringLiteral("RedA"), QStringLiteral("1")));
  }
  return 0;
}

void Avisar(Reglas& r, const Currency& valor, const QString& causa) {
  if (r.avisado) return;
  r.avisado = true;
  zbt::ui::message(QStringLiteral("No se pudo redondear el valor %1: %2. El valor queda sin redondear. Consulte a "
                                  "Soporte Tecnico")
                       .arg(valor.toString(), causa),
                   zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation, QStringLiteral("Redondeo"));
}

}  // namespace

Currency CargarRedondeo(zbt::ado::ZbtADO& ED, Sesion& sesion, Currency Valor) {
  // The rules belong to the company of the session: a new login reads them again.
  Reglas& r = sesion.Cache<Reglas>();
  // In debug mode the rules are read on each call, which also lets the warning appear again.
  if (!r.cargadas || zbt::ui::debugMode()) Cargar(ED, r);
  if (!r.cargadas || r.niveles == QLatin1String("0")) return Valor;
  qint64 paso = 0;
  try {
    // The sign of the step is dropped, so unidad below is positive and the remainder takes the
    // sign of the amount.
    paso = std::llabs(Paso(r, Valor));
  } catch (const zbt::vb::VbError&) {
    Avisar(r, Valor, QStringLiteral("la configuracion REDONDEAR tiene un valor que no es un numero"));
    return Valor;
  }
  if (paso == 0) {
    Avisar(r, Valor, QStringLiteral("la configuracion REDONDEAR no tiene un nivel con paso para este valor"));
    return Valor;
  }
  // The smallest multiple of the step not below the amount (towards zero
  // for negative amounts), in exact ten-thousandths.
  const qint64 unidad = paso * Currency::kScale;
  // With a step of 50, 1230 holds 24 whole steps and a positive remainder, so it becomes 1250. For
  // -1230 the division gives -24 and the remainder is negative, so it becomes -1200.
  qint64 veces = Valor.raw() / unidad;
  if (Valor.raw() % unidad > 0) ++veces;
  return Currency::fromRaw(veces * unidad);
}

