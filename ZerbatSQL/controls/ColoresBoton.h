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
