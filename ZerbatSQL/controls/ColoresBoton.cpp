#include "ZerbatSQL/controls/ColoresBoton.h"

#include <QApplication>
#include <QPalette>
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

ColorBGR TranslateColor(ColorBGR Color) {
  if ((Color & 0xFF000000u) != 0x80000000u) return Color;
  // The system colour numbers and the palette roles that stand for them.
  struct Sistema {
    unsigned numero;
    QPalette::ColorGroup grupo;
    QPalette::ColorRole papel;
  };
  static constexpr Sistema tabla[] = {
      {4, QPalette::Active, QPalette::Window},
      {5, QPalette::Active, QPalette::Base},          {6, QPalette::Active, QPalette::Shadow},
      {7, QPalette::Active, QPalette::WindowText},    {8, QPalette::Active, QPalette::Text},
      {12, QPalette::Active, QPalette::Dark},         {13, QPalette::Active, QPalette::Highlight},
      {14, QPalette::Active, QPalette::HighlightedText}, {15, QPalette::Active, QPalette::Button},
      {16, QPalette::Active, QPalette::Dark},         {17, QPalette::Disabled, QPalette::Text},
      {18, QPalette::Active, QPalette::ButtonText},   {20, QPalette::Active, QPalette::Light},
      {21, QPalette::Active, QPalette::Shadow},
      {23, QPalette::Active, QPalette::ToolTipText},  {24, QPalette::Active, QPalette::ToolTipBase},
  };
  const unsigned numero = Color & 0xFF;
  // The desktop has no palette role here: it keeps the classic desktop blue,
  // which reads as text and as an outline over the window's own colour.
  if (numero == 1) return 0xA56E3A;  // red 58, green 110, blue 165
  const QPalette paleta = QApplication::palette();
  // The 3-D light lies between the face and the highlight; some styles make
  // their mid-light darker than the face, so it is mixed here.
  if (numero == 22) {
    const QColor cara = paleta.color(QPalette::Button), luz = paleta.color(QPalette::Light);
    return ColorABGR(QColor((cara.red() + luz.red()) / 2, (cara.green() + luz.green()) / 2, (cara.blue() + luz.blue()) / 2));
  }
  for (const Sistema& s : tabla)
    if (s.numero == numero) return ColorABGR(paleta.color(s.grupo, s.papel));
  return ColorABGR(paleta.color(QPalette::Button));
}
