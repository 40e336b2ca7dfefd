#pragma once
// Layout measures of the original windows are in twips (1440 per inch).
// Every conversion to pixels goes through here.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace zbt::ui {

inline constexpr int kTwipsPerInch = 1440;

// Logical dots per inch of the primary screen (96 when there is none).
double screenDpi();
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
QRect twipsRect(int left, int top, int width, int height);
QSize twipsSize(int width, int height);

}  // namespace zbt::ui
