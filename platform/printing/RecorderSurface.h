#pragma once
// The tests' surfaces: they paint nothing, log every drawing call and measure
// text as a device of the given resolution would. RecorderSurface stands for a
// picture; RecordingPrinter (Printer.h) for a printer.
#include <QImage>

#include "platform/printing/Surface.h"

namespace zbt::printing {

// A 1-pixel image whose resolution is dpi: text measured on it is measured
// as on a device of that resolution.
QImage measuringDevice(double dpi);

class RecorderSurface : public Surface {
 public:
  RecorderSurface(double widthTwips, double heightTwips, double dpi = 96);

  bool isPrinter() const override { return false; }
  double width() const override { return width_; }
  double height() const override { return height_; }

 protected:
  QPaintDevice* device() const override { return const_cast<QImage*>(&reference_); }
  QPainter* painter() override { return nullptr; }
  void clearDevice() override {}

 private:
  double width_;
  double height_;
  QImage reference_;
};

}  // namespace zbt::printing
