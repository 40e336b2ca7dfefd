/*
 * Makes, scales and saves pictures in memory; each copying call replaces the image held before.
 */
#include "libs/ZbtBasic/Imagenes.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "libs/ZbtBasic/ZbtSistemaArchivos.h"

namespace zbt::basic {

void cImage::CopyStdPicture(const QImage& picture, int x, int y) {
  // A 100 by 80 picture at (10, 5) gives a 110 by 85 bitmap with white bands at the left and top.
  bitmap_ = QImage(picture.width() + x, picture.height() + y, QImage::Format_RGB32);
  bitmap_.fill(Qt::white);
  QPainter p(&bitmap_);
  p.drawImage(x, y, picture);
}

void cImage::CopyHDC(const QImage& source, int width, int height, int x, int y) {
  bitmap_ = source.copy(x, y, width, height).convertToFormat(QImage::Format_RGB32);
}

void cJpeg::SampleHDC(const QImage& source, int width, int height, int x, int y) {
  image_ = source.copy(x, y, width, height);
}

bool cJpeg::SaveFile(const QString& path) const {
  const QString target = rutaLocal(path);
  // Tested before the remove, so an existing file survives when there is no image to write.
  if (image_.isNull()) return false;
  QFile::remove(target);
  return image_.save(target, "JPG", std::clamp(Quality, 1, 100));
}

QImage clsCDImage::CreateThumbNail(const QImage& img, const QSize& box, int) {
  // At least 1 by 1, as QPainter cannot draw on a null image.
  QImage out(box.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  out.fill(Qt::white);
  if (img.isNull()) return out;
  const QImage scaled = img.scaled(out.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPainter p(&out);
  // A 200 by 100 picture in a 100 by 100 box becomes 100 by 50, drawn 25 down.
  p.drawImage((out.width() - scaled.width()) / 2, (out.height() - scaled.height()) / 2, scaled);
  return out;
}

void clsCDImage::CreateThumbNail(const QImage& img, QLabel* PicBox, int Tamano) {
  if (!PicBox) return;
  PicBox->setPixmap(QPixmap::fromImage(CreateThumbNail(img, PicBox->size(), Tamano)));
}

}  // namespace zbt::basic
