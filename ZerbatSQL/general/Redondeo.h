#pragma once
// Rounding of computed sale prices by the company's rules: the row
// "REDONDEAR" of table configuracion holds "Niveles = n", a "DefCmp" line
// naming the columns Oper, Limite and RedA, and one line "NivelN" per level.
// The first level that applies gives the step ("<": amounts below Limite;
// any other Oper: every amount); the amount goes up to the next multiple of
// the step.
//
// The rules are read once per session (in debug mode on every call); without the row amounts come back unchanged and the row is
// looked for again at the next call.
#include "platform/vb/Currency.h"

namespace zbt::ado {
class ZbtADO;
}
class Sesion;

// The amount rounded by the rules of the company open on ED, kept in the session. When no level applies, or the level that
// applies has a step of 0 or values that are not numbers, the amount comes
// back unchanged and the user is told once per reading of the rules.
zbt::vb::Currency CargarRedondeo(zbt::ado::ZbtADO& ED, Sesion& sesion, zbt::vb::Currency Valor);
