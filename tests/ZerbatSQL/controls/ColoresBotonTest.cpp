// The button's colour shifts and lightening, as a table of cases.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>

#include "ZerbatSQL/controls/ColoresBoton.h"

namespace {

// Packs red into the lowest byte and blue into bits 16 to 23, so Rgb(0, 0, 128) is 0x800000.
// Nothing is clamped: a channel above 255 would spill into the next one.
constexpr ColorBGR Rgb(int r, int g, int b) { return static_cast<ColorBGR>(r | (g << 8) | (b << 16)); }

TEST(ColoresBoton, ShiftColor) {
  struct Caso {
    ColorBGR color;
    int amount;
    bool proporcional, suave;
    ColorBGR esperado;
  };
  // In the proportional rows only blue scales with its own value, while red and green still take
  // the whole amount: 220 becomes 172 in those two but 220 - 55 = 165 in blue.
  const Caso casos[] = {
      {Rgb(220, 220, 220), -48, false, false, Rgb(172, 172, 172)},
      {Rgb(220, 220, 220), -48, true, false, Rgb(172, 172, 165)},  // blue 220 + (220 * -48) / 192
      {Rgb(220, 220, 220), -48, false, true, Rgb(196, 196, 196)},  // soft bevel halves the amount
      {Rgb(250, 10, 128), 20, false, false, Rgb(255, 30, 148)},    // red clamped at 255
      {Rgb(10, 200, 5), -20, false, false, Rgb(0, 180, 0)},        // clamped at 0 going down
      {Rgb(255, 255, 255), 0, true, false, Rgb(255, 255, 255)},
      {Rgb(100, 100, 100), -5, true, false, Rgb(95, 95, 98)},      // -500 / 192 truncates to -2
      {Rgb(0, 0, 0), 255, true, false, Rgb(255, 255, 0)},          // a black blue channel never moves proportionally
      {Rgb(10, 10, 10), -3, false, true, Rgb(9, 9, 9)},            // -3 halved truncates to -1
  };
  // The two flags print side by side, so "10" means proportional and not soft.
  for (const Caso& c : casos)
    EXPECT_EQ(ShiftColor(c.color, c.amount, c.proporcional, c.suave), c.esperado)
        << std::hex << c.color << " " << std::dec << c.amount << " " << c.proporcional << c.suave;
}

TEST(ColoresBoton, LightenColor) {
  struct Caso {
    ColorBGR color;
    int nivel;
    ColorBGR esperado;
  };
  // The rows fit each channel covering nivel/255 of its distance to 255, fraction dropped: 128 at
  // level 176 gains 127 * 176 / 255 = 87 and gives 215. Level 0 changes nothing and level 255
  // gives white.
  const Caso casos[] = {
      {Rgb(0, 0, 128), 176, Rgb(176, 176, 215)},
      {Rgb(0, 0, 0), 128, Rgb(128, 128, 128)},
      {Rgb(255, 255, 255), 128, Rgb(255, 255, 255)},
      {Rgb(10, 20, 30), 0, Rgb(10, 20, 30)},
      {Rgb(0, 128, 255), 255, Rgb(255, 255, 255)},
  };
  // std::hex stays in force, so a failure shows the level in hexadecimal too, 176 as b0.
  for (const Caso& c : casos) EXPECT_EQ(LightenColor(c.color, c.nivel), c.esperado) << std::hex << c.color << " " << c.nivel;
}

TEST(ColoresBoton, TranslateColor) {
  // Expected colours are read from the running palette, so the table holds under whatever theme is
  // active.
  const QPalette p = QApplication::palette();
  struct Caso {
    ColorBGR color;
    ColorBGR esperado;
  };
  const Caso casos[] = {
      {Rgb(1, 2, 3), Rgb(1, 2, 3)},  // a plain value stays
      {0x8000000F, ColorABGR(p.color(QPalette::Button))},
      {0x80000012, ColorABGR(p.color(QPalette::ButtonText))},
      {0x80000010, ColorABGR(p.color(QPalette::Dark))},
      {0x80000014, ColorABGR(p.color(QPalette::Light))},
      {0x80000015, ColorABGR(p.color(QPalette::Shadow))},
      {0x8000000D, ColorABGR(p.color(QPalette::Highlight))},
  };
  for (const Caso& c : casos) EXPECT_EQ(TranslateColor(c.color), c.esperado) << std::hex << c.color;
  // The 3-D light lies between the face and the highlight.
  const ColorBGR luz = TranslateColor(0x80000016);
  // Only red, the low byte, is compared; min and max let either end be the brighter.
  const int cara = p.color(QPalette::Button).red(), alta = p.color(QPalette::Light).red();
  EXPECT_GE(static_cast<int>(luz & 0xFF), std::min(cara, alta));
  EXPECT_LE(static_cast<int>(luz & 0xFF), std::max(cara, alta));
}

}  // namespace
