// Product photos found in a folder whatever the letter case of their names,
// shown in the host's four images, and the enlarge and put-back moves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include "ZerbatSQL/controls/Fotos.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

namespace {

using zbt::ui::twipsRect;

// A window laid out as the item dialogs lay theirs: two rows of two photos in a frame.
struct Anfitrion : QWidget {
  QWidget* marco;
  QLabel* img[4];
  Anfitrion() {
    resize(800, 600);
    marco = new QWidget(this);
    marco->setObjectName("fraFotos");
    marco->setGeometry(twipsRect(6000, 300, 5655, 5535));
    for (int i = 0; i < 4; ++i) {
      img[i] = new QLabel(marco);
      img[i]->setObjectName(QString("ImgProd_%1").arg(i));
      // Columns are 2700 twips apart and rows 2600, so image 3 lands at 120 + 2700 = 2820 across
      // and 240 + 2600 = 2840 down.
      img[i]->setGeometry(twipsRect(120 + (i % 2) * 2700, 240 + (i / 2) * 2600, 2650, 2500));
    }
  }
  // Reads the mark that CargarFoto leaves on each image, IMG or NONE, in index order. An image
  // never marked would give an empty string and match neither.
  QStringList Tags() const {
    QStringList t;
    for (auto* i : img) t << i->property("Tag").toString();
    return t;
  }
};

// A failed ASSERT leaves only this helper, not the test that called it, so the test would go on
// without the photo.
void Foto(const QString& ruta, QColor color) {
  QImage i(8, 8, QImage::Format_RGB32);
  i.fill(color);
  ASSERT_TRUE(i.save(ruta, "JPG")) << ruta.toStdString();
}

TEST(Fotos, FoundInAnyLetterCaseAndClearedWhenMissing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath("Fotos Sucursal"));
  const QString carpeta = dir.filePath("Fotos Sucursal");
  Foto(carpeta + "/ABC12-1.JPG", Qt::red);
  Foto(carpeta + "/abc12-3.jpg", Qt::green);
  Foto(carpeta + "/XYZ-2.Jpg", Qt::blue);
  Anfitrion a;
  struct Caso {
    QString codigo, carpeta;
    QStringList tags;
  } casos[] = {
      {" ABC12 ", "  " + carpeta + "  ", {"IMG", "NONE", "IMG", "NONE"}},
      {"abc12", QString(carpeta).replace('/', '\\') + "\\", {"IMG", "NONE", "IMG", "NONE"}},
      {"xyz", carpeta, {"NONE", "IMG", "NONE", "NONE"}},
      {"", carpeta, {"NONE", "NONE", "NONE", "NONE"}},
  };
  // All cases share one window, so a photo left over from the case before shows up as a wrong tag
  // or pixmap. The last case, with no code, must clear all four.
  for (const auto& c : casos) {
    // CargarFoto rewrites the folder it is given, so it gets a copy and the case keeps the
    // untrimmed text to compare with.
    QString variable = c.carpeta;
    CargarFoto(c.codigo, a, variable);
    EXPECT_EQ(a.Tags(), c.tags) << c.codigo.toStdString();
    EXPECT_EQ(variable, c.carpeta.trimmed()) << "the caller's folder is trimmed";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.img[i]->pixmap().isNull(), c.tags[i] == "NONE") << i;
  }

  // An empty folder: the program folder's Imagenes.
  zbt::basic::sistemaArchivos().setRutaApp(dir.path());
  // The folder is made in lower case on purpose: its name, like the photos', must be found in any
  // letter case.
  ASSERT_TRUE(QDir(dir.path()).mkpath("imagenes"));
  Foto(dir.filePath("imagenes/P1-4.jpg"), Qt::gray);
  QString vacia;
  CargarFoto("P1", a, vacia);
  // The number after the dash counts from 1, so P1-4 goes to the image with index 3.
  EXPECT_EQ(a.Tags(), (QStringList{"NONE", "NONE", "NONE", "IMG"}));

  // A file that is no picture, and a window without the images, go to the caller.
  QFile roto(carpeta + "/MALO-1.jpg");
  ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
  roto.write("no soy una foto");
  roto.close();
  QString c = carpeta;
  EXPECT_THROW(CargarFoto("malo", a, c), zbt::vb::VbError);
  QWidget sinFotos;
  // Photos for abc12 do exist in this folder, so the error can only come from the window having no
  // images.
  EXPECT_THROW(CargarFoto("abc12", sinFotos, c), zbt::vb::VbError);
}

TEST(Fotos, AClickEnlargesThePhotoAndTheNextPutsItBack) {
  Anfitrion a;
  PosicionFotos p{};
  for (int i = 0; i < 4; ++i) {
    const QRect r = a.img[i]->geometry();
    // The array holds four groups of five, in twips: tops from 0, lefts from 5, heights from 10
    // and widths from 15. In each group the first four are the images and the fifth is the frame,
    // so image 3 has its left in p[8] and the frame its width in p[19].
    p[i] = zbt::ui::pixelsToTwips(r.y());
    p[i + 5] = zbt::ui::pixelsToTwips(r.x());
    p[i + 10] = zbt::ui::pixelsToTwips(r.height());
    p[i + 15] = zbt::ui::pixelsToTwips(r.width());
  }
  const QRect m = a.marco->geometry(), antes = a.img[3]->geometry();
  p[4] = zbt::ui::pixelsToTwips(m.y());
  p[9] = zbt::ui::pixelsToTwips(m.x());
  p[14] = zbt::ui::pixelsToTwips(m.height());
  p[19] = zbt::ui::pixelsToTwips(m.width());

  // Mode 1 enlarges the photo inside the frame, from the first image's corner and over 2 x 2700 by
  // 2 x 2600 twips.
  UbicarFotos(1, 3, a, p);
  EXPECT_EQ(a.img[3]->geometry(), twipsRect(120, 240, 5400, 5200));
  // Mode 4 gives the photo and the frame back the sizes saved in p.
  UbicarFotos(4, 3, a, p);
  EXPECT_EQ(a.img[3]->geometry().size(), antes.size());
  EXPECT_EQ(a.marco->geometry().size(), m.size());
  // Mode 0 makes both the frame and the photo fill the window; the frame must grow too, since it
  // clips the photo inside it.
  UbicarFotos(0, 3, a, p);
  EXPECT_EQ(a.marco->geometry(), QRect(0, 0, 800, 600));
  EXPECT_EQ(a.img[3]->geometry(), QRect(0, 0, 800, 600));
  UbicarFotos(7, 3, a, p);
  EXPECT_EQ(a.img[3]->geometry(), QRect(0, 0, 800, 600)) << "any other mode only brings it to the front";
}

}  // namespace
