#pragma once
// The picture box: a surface backed by a QImage at a chosen resolution. The
// preview window draws its page on one; tests render pages on one to compare
// with the printed PDF.
#include <QImage>
#include <QPainter>
#include <memory>

#include "platform/printing/Surface.h"

namespace zbt::printing {

class ImageSurface : public Surface {
 public:
  // Size in twips; dpi decides how many pixels that makes.
  explicit ImageSurface(double widthTwips = 1440, double heightTwips = 1440, double dpi = 96);
  ~ImageSurface() override;

  bool isPrinter() const override { return false; }
  double width() const override { return width_; }
  double height() const override { return height_; }
  // Changes the outer size in twips; the content is cleared.
  void resize(double widthTwips, double heightTwips);
  double dpi() const { return dpi_; }

  const QImage& image();

 protected:
  QPaintDevice* device() const override { return const_cast<QImage*>(&image_); }
  QPainter* painter() override;
  void clearDevice() override;

 private:
  void endPainting();

  double width_;
  double height_;
  double dpi_;
  QImage image_;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace zbt::printing
