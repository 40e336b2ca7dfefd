#pragma once
// The colour arithmetic the image button draws with, on 0x00BBGGRR values.
#include "ZerbatSQL/controls/ZbtButton.h"

// Every channel moved by Amount (halved, truncating, for a soft bevel); with
// Proportional the blue channel moves by its share of Amount over 192, which
// gives the gradient look its blue cast. Channels are clamped on the side
// Amount moves them to.
ColorBGR ShiftColor(ColorBGR Color, int Amount, bool Proportional, bool SoftBevel = false);
// Each channel raised towards white: Level + (255 - Level) * channel / 255.
ColorBGR LightenColor(ColorBGR Color, int Level);
// A value 0x800000nn names system colour nn (15 button face, 16 button shadow,
// 18 button text, 20 button highlight, 21 dark shadow, 22 light, 13 selection...)
// and becomes that colour of the application palette; a plain value stays.
ColorBGR TranslateColor(ColorBGR Color);
