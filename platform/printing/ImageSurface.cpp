/*
 * Keeps a page as pixels and paints on it through a QPainter created at the first drawing call.
 * Resizing, clearing and reading the image each end that painter first, and the next drawing opens
 * a new one.
 */
#include "platform/printing/ImageSurface.h"

#include <cmath>

namespace zbt::printing {

namespace {
QImage blankImage(double widthTwips, double heightTwips, double dpi) {
  // At 96 dpi, 1440 twips make 96 pixels. The minimum of 1 keeps a zero size from giving a null
  // image, which cannot be painted on.
  const int w = std::max(1, static_cast<int>(std::lround(widthTwips * dpi / kTwipsPerInch)));
  const int h = std::max(1, static_cast<int>(std::lround(heightTwips * dpi / kTwipsPerInch)));
  QImage image(w, h, QImage::Format_RGB32);
  const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  return image;
}
}  // namespace

ImageSurface::ImageSurface(double widthTwips, double heightTwips, double dpi)
    : width_(widthTwips), height_(heightTwips), dpi_(dpi), image_(blankImage(widthTwips, heightTwips, dpi)) {}

ImageSurface::~ImageSurface() { endPainting(); }

void ImageSurface::endPainting() {
  if (painter_) painter_->end();
  painter_.reset();
}

void ImageSurface::resize(double widthTwips, double heightTwips) {
  // The painter must let go of image_ before the assignment replaces its pixels.
  endPainting();
  width_ = widthTwips;
  height_ = heightTwips;
  image_ = blankImage(widthTwips, heightTwips, dpi_);
}

QPainter* ImageSurface::painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setRenderHint(QPainter::TextAntialiasing);
  }
  return painter_.get();
}

void ImageSurface::clearDevice() {
  endPainting();
  image_.fill(Qt::white);
}

const QImage& ImageSurface::image() {
  // Ending the painter completes the drawing before the caller reads the pixels.
  endPainting();
  return image_;
}

}  // namespace zbt::printing
