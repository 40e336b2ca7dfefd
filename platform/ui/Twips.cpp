/*
 * Converts between twips and pixels at the primary screen's logical resolution, read anew for each
 * value.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace zbt::ui {

double screenDpi() {
  if (auto* screen = QGuiApplication::primaryScreen()) {
    const double dpi = screen->logicalDotsPerInch();
    if (dpi > 0) return dpi;
  }
  return 96.0;
}

// At 96 dpi 1440 twips give 96 pixels and 15 give 1; lround takes halves away from zero.
int twipsToPixels(int twips) { return static_cast<int>(std::lround(twips * screenDpi() / kTwipsPerInch)); }
int pixelsToTwips(int pixels) { return static_cast<int>(std::lround(pixels * kTwipsPerInch / screenDpi())); }

QRect twipsRect(int left, int top, int width, int height) {
  return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QSize twipsSize(int width, int height) { return QSize(twipsToPixels(width), twipsToPixels(height)); }

}  // namespace zbt::ui
