/*
 * Checks thumbnails and JPEG saving on pictures of one flat colour built in memory, so that a size
 * and one or two sampled pixels are enough to judge the result.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

#include "libs/ZbtBasic/Imagenes.h"

using namespace zbt::basic;

TEST(Imagenes, ThumbnailShowsTheWholePictureInsideTheBox) {
  QImage wide(200, 100, QImage::Format_RGB32);
  wide.fill(Qt::red);
  const QImage t = clsCDImage::CreateThumbNail(wide, QSize(50, 50));
  // 200x100 scaled by a quarter is 50x25, which leaves about 12 rows above and below: row 25 is
  // picture and row 2 is margin.
  EXPECT_EQ(t.size(), QSize(50, 50));
  EXPECT_EQ(t.pixelColor(25, 25), QColor(Qt::red));   // the picture, centred
  EXPECT_EQ(t.pixelColor(25, 2), QColor(Qt::white));  // the margin its proportions leave
  QLabel box;
  box.resize(80, 40);
  clsCDImage::CreateThumbNail(wide, &box, 0);
  EXPECT_EQ(box.pixmap().size(), QSize(80, 40));
}

TEST(Imagenes, JpegOfABlockOfAPicture) {
  QImage src(100, 80, QImage::Format_RGB32);
  src.fill(Qt::blue);
  cImage bitmap;
  bitmap.CopyHDC(src, 40, 30);
  EXPECT_EQ(bitmap.hdc().size(), QSize(40, 30));
  QTemporaryDir dir;
  cJpeg jpeg;
  jpeg.Quality = 75;
  // Nothing has been sampled yet, so there is no picture to write.
  EXPECT_FALSE(jpeg.SaveFile(dir.filePath("vacio.jpg")));
  jpeg.SampleHDC(bitmap.hdc(), 40, 30);
  ASSERT_TRUE(jpeg.SaveFile(dir.filePath("x.jpg")));
  ASSERT_TRUE(jpeg.SaveFile(dir.filePath("x.jpg")));  // replaces the file
  const QImage back(dir.filePath("x.jpg"));
  EXPECT_EQ(back.size(), QSize(40, 30));
  EXPECT_LT(std::abs(back.pixelColor(20, 15).blue() - 255), 8);
}
