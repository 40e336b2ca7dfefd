// The painted shape and the shared standard icons of platform/ui.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <memory>

#include "platform/ui/Forma.h"
#include "platform/ui/IconosEstandar.h"

namespace {

using zbt::ui::Forma;

// The shape painted over a known background.
QImage Pintar(Forma& f, const QColor& fondo) {
  QImage img(f.size(), QImage::Format_ARGB32);
  img.fill(fondo);
  f.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
  return img;
}

}  // namespace

// Border, fill and corners land where the frames of the screens need them:
// the border on the outermost pixels, the fill inside, the rounded corner
// leaving what is behind, and no fill leaving the inside untouched.
TEST(Forma, PintaBordeRellenoYEsquinas) {
  const QColor detras(10, 200, 30), borde(0xa0, 0xa0, 0xa0), relleno(0x80, 0x80, 0x80);
  struct Caso {
    const char* nombre;
    int radio, ancho;
    Forma::Color relleno;
    QColor centro, esquina;
  } const casos[] = {
      {"rounded filled", 6, 1, relleno, relleno, detras},
      {"rounded outline", 6, 1, Forma::Color{}, detras, detras},
      {"square filled", 0, 1, relleno, relleno, borde},
      {"thick border", 0, 3, relleno, relleno, borde},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    Forma f;
    f.resize(80, 24);
    f.setRadio(k.radio);
    f.setAnchoBorde(k.ancho);
    f.setColorBorde(borde);
    f.setRelleno(k.relleno);
    const QImage img = Pintar(f, detras);
    EXPECT_EQ(img.pixelColor(40, 12), k.centro);
    EXPECT_EQ(img.pixelColor(0, 0), k.esquina);
    // Middle of each edge, as deep as the border is wide.
    for (int d = 0; d < k.ancho; ++d) {
      EXPECT_EQ(img.pixelColor(d, 12), borde) << d;
      EXPECT_EQ(img.pixelColor(79 - d, 12), borde) << d;
      EXPECT_EQ(img.pixelColor(40, d), borde) << d;
      EXPECT_EQ(img.pixelColor(40, 23 - d), borde) << d;
    }
    EXPECT_EQ(img.pixelColor(k.ancho, 12), k.centro) << "the border stays its width";
  }
}

// A colour given as a palette role follows the shape's palette; a fixed one
// does not; a shape with no border and no fill paints nothing.
TEST(Forma, ColoresDePaletaYFijos) {
  Forma f;
  f.resize(40, 20);
  f.setColorBorde(QPalette::Mid);
  f.setRelleno(QPalette::Base);
  QPalette p = f.palette();
  p.setColor(QPalette::Base, QColor(255, 255, 192));
  p.setColor(QPalette::Mid, QColor(1, 2, 3));
  f.setPalette(p);
  EXPECT_EQ(f.Relleno(), QColor(255, 255, 192));
  EXPECT_EQ(f.ColorBorde(), QColor(1, 2, 3));
  QImage img = Pintar(f, Qt::black);
  EXPECT_EQ(img.pixelColor(20, 10), QColor(255, 255, 192));
  EXPECT_EQ(img.pixelColor(0, 10), QColor(1, 2, 3));

  f.setRelleno(QColor(Qt::red));
  p.setColor(QPalette::Base, Qt::blue);
  f.setPalette(p);
  EXPECT_EQ(f.Relleno(), QColor(Qt::red));

  f.setRelleno(Forma::Color{});
  f.setAnchoBorde(0);
  EXPECT_FALSE(f.Relleno().isValid());
  img = Pintar(f, Qt::black);
  EXPECT_EQ(img.pixelColor(20, 10), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(0, 10), QColor(Qt::black));
}

// A rounded shape is drawn once per look and size and then copied: a second
// shape of the same look paints the very same pixels, a change of colour or
// size paints the new look at once (and back again), and the smoothed corner
// blends the border into what is behind.
TEST(Forma, LaFormaRedondeadaSigueSuColorYSuTamano) {
  const QColor detras(10, 200, 30), borde(0xa0, 0xa0, 0xa0), relleno(0x80, 0x80, 0x80), otro(200, 10, 10);
  const auto forma = [&](QSize tam) {
    auto f = std::make_unique<Forma>();
    f->resize(tam);
    f->setRadio(6);
    f->setColorBorde(borde);
    f->setRelleno(relleno);
    return f;
  };
  auto a = forma({90, 30});
  const QImage primera = Pintar(*a, detras);
  EXPECT_EQ(Pintar(*forma({90, 30}), detras), primera);
  a->setRelleno(otro);
  const QImage cambiada = Pintar(*a, detras);
  EXPECT_EQ(cambiada.pixelColor(45, 15), otro);
  EXPECT_EQ(cambiada.pixelColor(45, 0), borde);
  a->setRelleno(relleno);
  EXPECT_EQ(Pintar(*a, detras), primera);

  a->resize(50, 70);
  const QImage otraTalla = Pintar(*a, detras);
  EXPECT_EQ(otraTalla.pixelColor(25, 69), borde);
  EXPECT_EQ(otraTalla.pixelColor(49, 35), borde);
  EXPECT_EQ(otraTalla.pixelColor(25, 35), relleno);

  // Along the corner's diagonal some pixel mixes the border with what is
  // behind: neither of them alone, nor the fill.
  bool mezcla = false;
  for (int d = 0; d < 6; ++d) {
    const QColor c = primera.pixelColor(d, d);
    mezcla = mezcla || (c != detras && c != borde && c != relleno && c.red() > detras.red() && c.green() < detras.green());
  }
  EXPECT_TRUE(mezcla);
  EXPECT_EQ(primera.pixelColor(0, 0), detras);
}

// A window's buttons get the very icon the first window made, also where a
// widget draws through a style sheet of its own or of its frame, and the
// icons outlive the windows that asked first.
TEST(IconosEstandar, UnoParaTodasLasVentanas) {
  QIcon primero;
  for (int ventana = 0; ventana < 3; ++ventana) {
    SCOPED_TRACE(ventana);
    auto w = std::make_unique<QWidget>();
    auto* conHoja = new QLineEdit(w.get());
    conHoja->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));
    auto* marco = new QWidget(w.get());
    marco->setStyleSheet(QStringLiteral("border: 1px solid gray;"));
    auto* bajoHoja = new QToolButton(marco);
    ASSERT_NE(conHoja->style(), QApplication::style()) << "the sheet gives the box a style of its own";
    const QIcon simple = zbt::ui::iconoEstandar(w.get(), QStyle::SP_DialogSaveButton);
    if (ventana == 0) primero = simple;
    for (const QWidget* x : {static_cast<const QWidget*>(conHoja), static_cast<const QWidget*>(bajoHoja),
                             static_cast<const QWidget*>(nullptr)})
      EXPECT_EQ(zbt::ui::iconoEstandar(x, QStyle::SP_DialogSaveButton).cacheKey(), primero.cacheKey());
    EXPECT_EQ(simple.cacheKey(), primero.cacheKey());
    EXPECT_FALSE(simple.isNull());
  }
  EXPECT_NE(zbt::ui::iconoEstandar(nullptr, QStyle::SP_DialogCancelButton).cacheKey(), primero.cacheKey());
}

// A disabled button's picture is visibly fainter than the enabled one, for
// every standard picture the toolbars use: the style's greying alone leaves
// its grey pictures as they were.
TEST(IconosEstandar, LaFormaInactivaSeVeApagada) {
  const auto opacidad = [](const QPixmap& p) {
    const QImage i = p.toImage().convertToFormat(QImage::Format_ARGB32);
    double suma = 0;
    for (int y = 0; y < i.height(); ++y)
      for (int x = 0; x < i.width(); ++x) suma += qAlpha(i.pixel(x, y));
    return suma;
  };
  for (QStyle::StandardPixmap s : {QStyle::SP_MediaSkipBackward, QStyle::SP_FileIcon, QStyle::SP_FileDialogDetailedView,
                                   QStyle::SP_TrashIcon, QStyle::SP_DialogSaveButton, QStyle::SP_DialogCloseButton}) {
    const QIcon i = zbt::ui::iconoEstandar(nullptr, s);
    const double normal = opacidad(i.pixmap(QSize(20, 20))), inactivo = opacidad(i.pixmap(QSize(20, 20), QIcon::Disabled));
    ASSERT_GT(normal, 0) << s;
    EXPECT_LE(inactivo, normal * (zbt::ui::kOpacidadInactivo + 0.02)) << s;
  }
}

// The commands the style draws alike, or not at all, take the icon theme's
// own pictures: printing is no floppy disk, saving is not printing, and a
// new record is no blank page; disabled they fade like the style's.
TEST(IconosEstandar, LosComandosDelTemaSeDistinguen) {
  const auto imagen = [](const QIcon& i, QIcon::Mode m = QIcon::Normal) { return i.pixmap(QSize(20, 20), m).toImage(); };
  const QIcon imprimir = zbt::ui::iconoTema(nullptr, QStringLiteral("document-print"), QStyle::SP_DriveFDIcon);
  const QIcon guardar = zbt::ui::iconoTema(nullptr, QStringLiteral("document-save"), QStyle::SP_DialogSaveButton);
  const QIcon nuevo = zbt::ui::iconoTema(nullptr, QStringLiteral("document-new"), QStyle::SP_FileIcon);
  EXPECT_NE(imagen(imprimir), imagen(zbt::ui::iconoEstandar(nullptr, QStyle::SP_DriveFDIcon))) << "the theme's, not the style's";
  EXPECT_NE(imagen(nuevo), imagen(zbt::ui::iconoEstandar(nullptr, QStyle::SP_FileIcon)));
  EXPECT_NE(imagen(imprimir), imagen(guardar));
  EXPECT_NE(imagen(imprimir, QIcon::Disabled), imagen(imprimir));
  EXPECT_EQ(zbt::ui::iconoTema(nullptr, QStringLiteral("document-print"), QStyle::SP_DriveFDIcon).cacheKey(), imprimir.cacheKey());
  // A name no theme has is the style's picture.
  EXPECT_EQ(zbt::ui::iconoTema(nullptr, QStringLiteral("no-existe-zbt"), QStyle::SP_TrashIcon).cacheKey(),
            zbt::ui::iconoEstandar(nullptr, QStyle::SP_TrashIcon).cacheKey());
}
