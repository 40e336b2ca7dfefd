/*
 * Serves numbers from a drawn range: with 3 expected and 10 drawn, calls return 10, 11, 12, then
 * draw one more.
 */
#include "ZerbatSQL/data/RangoConsecutivo.h"

#include <algorithm>

#include "libs/ZbtAdoDB/ZbtADO.h"

long RangoConsecutivo::Siguiente() {
  if (restantes_ == 0) {
    const long cuantos = std::max(1L, previstos_);
    siguiente_ = ed_.TablaConsec(contador_, cuantos);
    if (siguiente_ == 0) return 0;
    restantes_ = cuantos;
  }
  --restantes_;
  if (previstos_ > 0) --previstos_;
  return siguiente_++;
}
