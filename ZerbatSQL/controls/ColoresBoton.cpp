#include "ZerbatSQL/controls/ColoresBoton.h"

#include <algorithm>

ColorBGR ShiftColor(ColorBGR Color, int Amount, bool Proportional, bool SoftBevel) {
  if (SoftBevel) Amount /= 2;
  int r = static_cast<int>(Color & 0xFF) + Amount;
  int g = static_cast<int>((Color >> 8) & 0xFF) + Amount;
  const int b0 = static_cast<int>((Color >> 16) & 0xFF);
  int b = Proportional ? b0 + (b0 * Amount) / 192 : b0 + Amount;
  for (int* c : {&r, &g, &b}) {
    if (Amount > 0) *c = std::min(*c, 255);
    if (Amount < 0) *c = std::max(*c, 0);
  }
  return static_cast<ColorBGR>(r + g * 256 + b * 65536);
}

ColorBGR LightenColor(ColorBGR Color, int Level) {
  ColorBGR resultado = 0;
  for (int desplazamiento : {0, 8, 16}) {
    const int canal = static_cast<int>((Color >> desplazamiento) & 0xFF);
    const int nuevo = std::min(Level + ((255 - Level) * canal) / 255, 255);
    resultado |= static_cast<ColorBGR>(nuevo) << desplazamiento;
  }
  return resultado;
}
