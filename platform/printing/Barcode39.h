#pragma once
// Text written in a Code 39 barcode font ("*" + value + "*", the start and
// stop characters of such fonts) drawn as the bars the font would draw,
// encoded by libzint, so a label prints a barcode a scanner reads on every
// backing, whether or not the machine has the font. A value the symbology
// cannot hold prints as ordinary text.
#include <QString>
#include <optional>
#include <vector>

namespace zbt::printing {

// True for the typeface names of the common Code 39 fonts (any letter case).
bool isCode39Font(const QString& family);

// The dark bars of the text as fractions of the symbol's width (start,
// width), and the symbol's width in narrow modules. The surrounding
// asterisks, when present, are the symbol's own start and stop.
struct Code39Bars {
  std::vector<std::pair<double, double>> bars;
  int modules = 0;
};
std::optional<Code39Bars> code39Bars(const QString& text);

// The width of one narrow module for a font of that size, in points: about
// what the common Code 39 fonts give.
inline double code39ModulePoints(double fontPoints) { return fontPoints * 3.0 / 64.0; }

}  // namespace zbt::printing
