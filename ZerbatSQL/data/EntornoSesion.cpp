/*
 * Holds one process-wide pointer, null until registered and never deleted here.
 */
#include "ZerbatSQL/data/EntornoSesion.h"

namespace zbt::data {
namespace {
ado::ZbtADO* gEntorno = nullptr;
}

ado::ZbtADO* EntornoSesion() { return gEntorno; }
void RegistrarEntornoSesion(ado::ZbtADO* ed) { gEntorno = ed; }

}  // namespace zbt::data
