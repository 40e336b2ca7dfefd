/*
 * Hands out each thread's settings object, built with defaults on first use.
 */
#include "ZbtReportes/modelo/Ajustes.h"

namespace zbt::report {

AjustesLibreria& ajustes() {
  thread_local AjustesLibreria valores;
  return valores;
}

}  // namespace zbt::report
