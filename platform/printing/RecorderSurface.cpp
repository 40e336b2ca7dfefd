/*
 * Provides surfaces that measure text on a one-pixel image and log drawing calls without painting.
 */
#include "platform/printing/RecorderSurface.h"

#include <cmath>

namespace zbt::printing {

QImage measuringDevice(double dpi) {
  QImage image(1, 1, QImage::Format_RGB32);
  // Images store dots per metre: 600 dpi becomes 23622, which Qt rounds back to 600.
  const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  return image;
}

RecorderSurface::RecorderSurface(double widthTwips, double heightTwips, double dpi)
    : width_(widthTwips), height_(heightTwips), reference_(measuringDevice(dpi)) {
  setLogging(true);
}

}  // namespace zbt::printing
