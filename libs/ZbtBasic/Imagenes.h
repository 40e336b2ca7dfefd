#pragma once
// Photo helpers of the basic library: a bitmap to copy pictures into
// (cImage), a JPEG writer (cJpeg) and the thumbnail maker that fits a
// picture into a picture box (clsCDImage).
#include <QImage>
#include <QString>

class QLabel;

namespace zbt::basic {

class cImage {
 public:
  // The picture becomes the bitmap, placed at (x, y) of a bitmap of its size.
  void CopyStdPicture(const QImage& picture, int x = 0, int y = 0);
  // The block of width × height from the top-left corner of the source.
  void CopyHDC(const QImage& source, int width, int height, int x = 0, int y = 0);
  const QImage& hdc() const { return bitmap_; }

 private:
  QImage bitmap_;
};

class cJpeg {
 public:
  int Quality = 90;  // 1 to 100
  // Takes the block of width × height at (x, y) of the source as the image.
  void SampleHDC(const QImage& source, int width, int height, int x = 0, int y = 0);
  // Writes the image as a JPEG file, replacing one that exists.
  bool SaveFile(const QString& path) const;

 private:
  QImage image_;
};

class clsCDImage {
 public:
  // The whole picture scaled to fit a box of that size, keeping its proportions,
  // centred on white. Tamano is accepted for the callers' sake and not used.
  static QImage CreateThumbNail(const QImage& img, const QSize& box, int Tamano = 0);
  // The same, drawn into a picture box at its current size.
  static void CreateThumbNail(const QImage& img, QLabel* PicBox, int Tamano = 0);
};

}  // namespace zbt::basic
