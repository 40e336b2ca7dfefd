// How the image button paints: every look in every state checked pixel for
// pixel where its frames, bevels and gradient rows are fixed (the caption is
// left empty so no text covers them), the pictures laid over the face, the
// window regions, the caption layout and the skip rule of repeated drawings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBitmap>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <memory>
#include <vector>

#include "ZerbatSQL/controls/ColoresBoton.h"
#include "ZerbatSQL/controls/LienzoBoton.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "tests/ZerbatSQL/controls/EstadosBoton.h"

namespace {

using zbt::test::Estado;
using zbt::test::PonerEstado;

constexpr ColorBGR Rgb(int r, int g, int b) { return static_cast<ColorBGR>(r | (g << 8) | (b << 16)); }
constexpr ColorBGR Gris(int v) { return Rgb(v, v, v); }

// The fixed grey scheme, so every expected colour is a plain number.
constexpr ColorBGR Face = Gris(192), Light = Gris(223), Hi = Gris(255), Sh = Gris(128), Dk = Gris(0);
constexpr ColorBGR HoverBorder = Rgb(0, 0, 128), HoverFill = Rgb(173, 173, 209);
constexpr ColorBGR FondoHost = Rgb(10, 120, 200);

ColorBGR PixelEn(const QImage& img, int x, int y) { return ColorABGR(QColor(img.pixel(x, y))); }

struct Punto {
  int x, y;
  ColorBGR color;
};
struct CasoLook {
  int tipo;
  Estado estado;
  std::vector<Punto> puntos;
  int W = 48, H = 20;
};

// A host window with a known background and one button in the fixed grey scheme.
struct Host {
  QWidget ventana;
  ZbtButton* boton;
  Host(int tipo, int W, int H, const QString& caption = {}) {
    QPalette pal = ventana.palette();
    pal.setColor(QPalette::Window, ColorDesdeBGR(FondoHost));
    ventana.setPalette(pal);
    ventana.setAutoFillBackground(true);
    ventana.resize(W + 40, H + 40);
    boton = new ZbtButton(&ventana);
    boton->setColorScheme(3);
    boton->setCaption(caption);
    boton->setGeometry(20, 20, W, H);
    boton->setButtonType(tipo);
    ventana.show();
  }
};

TEST(DibujoBoton, EveryLookInEveryStatePixelForPixel) {
  const std::vector<CasoLook> casos = {
      // Framed bevel: dark frame around a two-ring raised bevel, inset by one.
      {1, Estado::Arriba, {{10, 0, Dk}, {10, 1, Hi}, {1, 10, Hi}, {46, 10, Sh}, {10, 18, Sh}, {10, 2, Hi}, {45, 10, Sh}, {20, 10, Face}}},
      {1, Estado::Encima, {{10, 0, Dk}, {10, 1, Hi}, {46, 10, Sh}}},
      {1, Estado::Abajo, {{10, 0, Dk}, {10, 1, Sh}, {46, 10, Hi}, {10, 2, Sh}, {45, 10, Hi}, {10, 19, Dk}}},
      {1, Estado::Deshabilitado, {{10, 0, Dk}, {10, 1, Hi}, {46, 10, Sh}}},
      // The focus rectangle inverts every other pixel of the inner rectangle.
      {1, Estado::Foco, {{10, 1, Hi}, {4, 4, Gris(63)}, {5, 4, Face}, {6, 4, Gris(63)}}},
      // Classic bevel: highlight and dark shadow outside, light and shadow inside.
      {2, Estado::Arriba, {{10, 0, Hi}, {0, 10, Hi}, {47, 10, Dk}, {10, 19, Dk}, {0, 19, Dk}, {47, 0, Dk}, {10, 1, Light}, {46, 10, Sh}}},
      {2, Estado::Encima, {{10, 0, Hi}, {47, 10, Dk}}},
      {2, Estado::Abajo, {{10, 0, Dk}, {47, 10, Hi}, {10, 1, Sh}, {46, 10, Light}}},
      {2, Estado::Deshabilitado, {{10, 0, Hi}, {47, 10, Dk}, {10, 1, Light}}},
      {2, Estado::Foco, {{10, 0, Hi}, {4, 4, Face}}},  // focus alone keeps the plain look
      {2, Estado::Predeterminado, {{10, 0, Dk}, {10, 1, Hi}, {46, 10, Dk}, {10, 2, Light}, {45, 10, Sh}, {47, 10, Dk}}},
      // Glossy gradient: accent F0F0F0, blue shifted in proportion.
      {3, Estado::Arriba, {{10, 0, Rgb(0, 60, 115)}, {1, 1, Rgb(16, 77, 123)}, {10, 18, Rgb(192, 192, 180)},
                           {10, 17, Rgb(208, 208, 200)}, {46, 10, Rgb(204, 204, 195)}, {45, 10, Rgb(216, 216, 210)},
                           {10, 1, Gris(255)}, {10, 2, Rgb(250, 250, 252)}, {1, 10, Rgb(235, 235, 234)},
                           {2, 10, Rgb(230, 230, 228)}, {6, 10, Rgb(228, 228, 225)}, {6, 5, Rgb(234, 234, 233)}}},
      {3, Estado::Encima, {{1, 10, Rgb(255, 178, 49)}, {46, 10, Rgb(255, 178, 49)}, {10, 18, Rgb(231, 150, 0)},
                           {10, 1, Rgb(255, 243, 206)}, {10, 2, Rgb(255, 219, 140)}, {2, 10, Rgb(255, 203, 107)},
                           {45, 10, Rgb(255, 203, 107)}, {10, 0, Rgb(0, 60, 115)}}},
      {3, Estado::Foco, {{1, 10, Rgb(140, 174, 231)}, {10, 18, Rgb(107, 130, 239)}, {10, 1, Rgb(206, 231, 255)},
                         {10, 2, Rgb(189, 215, 247)}, {2, 10, Rgb(181, 209, 240)}, {45, 10, Rgb(181, 209, 240)}}},
      {3, Estado::Predeterminado, {{1, 10, Rgb(140, 174, 231)}, {10, 2, Rgb(189, 215, 247)}}},
      {3, Estado::Abajo, {{10, 0, Rgb(0, 60, 115)}, {1, 1, Rgb(16, 77, 123)}, {6, 10, Rgb(196, 196, 188)},
                          {10, 18, Rgb(224, 224, 216)}, {10, 1, Rgb(176, 176, 167)}, {46, 10, Rgb(213, 213, 205)},
                          {45, 10, Gris(240)}, {2, 10, Rgb(186, 186, 178)}}},
      {3, Estado::Deshabilitado, {{20, 10, Rgb(216, 216, 210)}, {10, 0, Rgb(156, 156, 135)}, {1, 1, Rgb(168, 168, 150)}}},
      // Gradient rows at H = 10: 7.5 and 12.5 round to the even neighbour.
      {3, Estado::Arriba, {{6, 3, Rgb(232, 232, 230)}, {6, 4, Rgb(230, 230, 228)}, {6, 5, Rgb(228, 228, 225)}, {6, 6, Rgb(225, 225, 222)}}, 48, 10},
      // Rounded light face.
      {4, Estado::Arriba, {{20, 10, Light}, {10, 0, Dk}, {46, 1, Dk}, {46, 18, Dk}, {10, 2, Hi}, {2, 10, Hi}, {3, 3, Hi}, {45, 10, Face},
                           {10, 17, Face}, {44, 16, Face}, {46, 10, Sh}, {10, 18, Sh}, {45, 17, Sh}}},
      {4, Estado::Encima, {{20, 10, Light}, {10, 2, Hi}, {46, 10, Sh}}},
      {4, Estado::Abajo, {{20, 10, Gris(112)}, {10, 0, Dk}, {10, 1, Gris(64)}, {10, 2, Gris(96)}, {45, 10, Sh},
                          {46, 10, Gris(112)}, {10, 18, Gris(112)}, {10, 17, Sh}, {2, 2, Gris(64)}, {1, 1, Dk}}},
      {4, Estado::Deshabilitado, {{20, 10, Light}, {10, 2, Hi}, {46, 10, Sh}}},
      {4, Estado::Foco, {{4, 4, Light}}},  // no focus rectangle
      // Etched flat.
      {5, Estado::Arriba, {{20, 10, Gris(204)}, {10, 1, Hi}, {47, 10, Hi}, {10, 19, Hi}, {10, 0, Gris(102)}, {0, 10, Gris(102)},
                           {46, 10, Gris(102)}, {10, 18, Gris(102)}, {1, 18, Gris(154)}, {46, 1, Gris(154)}}},
      {5, Estado::Foco, {{4, 4, Gris(204)}, {10, 0, Gris(102)}}},
      {5, Estado::Abajo, {{20, 10, Gris(144)}, {10, 0, Gris(102)}, {47, 10, Hi}, {10, 19, Hi}, {47, 0, Face}}},
      {5, Estado::Deshabilitado, {{10, 0, Sh}, {47, 10, Sh}, {20, 10, Face}}},
      // Soft double bevel.
      {6, Estado::Arriba, {{10, 0, Gris(231)}, {47, 10, Sh}, {10, 1, Gris(231)}, {46, 10, Sh}}},
      {6, Estado::Abajo, {{10, 0, Sh}, {47, 10, Gris(231)}, {10, 1, Sh}}},
      {6, Estado::Deshabilitado, {{10, 0, Gris(231)}, {47, 10, Sh}}},
      {6, Estado::Foco, {{10, 0, Gris(231)}, {4, 4, Gris(63)}}},
      // One-ring bevels; types 7 to 13 keep their focus three pixels in.
      {7, Estado::Arriba, {{10, 0, Hi}, {47, 10, Sh}, {10, 1, Face}}},
      {7, Estado::Abajo, {{10, 0, Sh}, {47, 10, Hi}}},
      {7, Estado::Deshabilitado, {{10, 0, Hi}, {47, 10, Sh}}},
      {7, Estado::Foco, {{3, 3, Gris(63)}, {4, 3, Face}}},
      {8, Estado::Arriba, {{10, 0, Face}, {47, 10, Face}}},
      {8, Estado::Encima, {{10, 0, Hi}, {47, 10, Sh}}},
      {8, Estado::Abajo, {{10, 0, Sh}, {47, 10, Hi}}},
      {8, Estado::Deshabilitado, {{10, 0, Face}}},
      {9, Estado::Arriba, {{10, 0, Face}, {20, 10, Face}}},
      {9, Estado::Encima, {{10, 0, HoverBorder}, {20, 10, HoverFill}, {47, 19, HoverBorder}}},
      {9, Estado::Abajo, {{10, 0, HoverBorder}, {20, 10, Face}}},
      {9, Estado::Deshabilitado, {{10, 0, Face}}},
      {10, Estado::Arriba, {{10, 0, Face}, {20, 10, Face}}},
      {10, Estado::Encima, {{10, 0, Face}}},
      {10, Estado::Abajo, {{10, 0, Face}}},
      {10, Estado::Foco, {{3, 3, Face}}},
      // See-through: the host's own background under the button.
      {11, Estado::Arriba, {{10, 0, FondoHost}, {20, 10, FondoHost}}},
      {11, Estado::Abajo, {{20, 10, FondoHost}}},
      {11, Estado::Deshabilitado, {{20, 10, FondoHost}}},
      {12, Estado::Arriba, {{10, 0, Face}}},
      {12, Estado::Encima, {{10, 0, Hi}, {47, 10, Dk}, {10, 1, Light}, {46, 10, Sh}}},
      {12, Estado::Abajo, {{10, 0, Dk}, {47, 10, Hi}, {10, 1, Sh}, {46, 10, Light}}},
      {12, Estado::Deshabilitado, {{10, 0, Face}}},
      {13, Estado::Arriba, {{24, 10, Face}}},
      {13, Estado::Abajo, {{24, 10, Gris(160)}}},
      {13, Estado::Deshabilitado, {{24, 10, Face}, {2, 10, Face}}},
      // Framed gradient: darkening from the highlight by up to 58 steps.
      {14, Estado::Arriba, {{10, 0, Gris(78)}, {10, 1, Gris(183)}, {10, 2, Hi}, {10, 3, Hi}, {2, 10, Hi}, {3, 10, Hi},
                            {20, 10, Gris(226)}, {20, 15, Gris(211)}}},
      {14, Estado::Encima, {{20, 10, Light}, {10, 0, Gris(78)}, {10, 2, Hi}}},
      {14, Estado::Abajo, {{20, 10, Gris(183)}, {10, 0, Gris(80)}, {10, 18, Hi}, {46, 10, Hi}}},
      {14, Estado::Deshabilitado, {{20, 10, Gris(226)}, {10, 0, Gris(78)}, {10, 1, Gris(183)}}},
      {14, Estado::Foco, {{6, 6, Gris(17)}, {20, 10, Gris(226)}}},
  };
  for (const CasoLook& c : casos) {
    Host host(c.tipo, c.W, c.H);
    PonerEstado(*host.boton, c.estado);
    const QImage& img = host.boton->Superficie();
    ASSERT_EQ(img.size(), QSize(c.W, c.H)) << c.tipo;
    for (const Punto& p : c.puntos)
      EXPECT_EQ(PixelEn(img, p.x, p.y), p.color)
          << "type " << c.tipo << " state " << zbt::test::NombreEstado(c.estado) << " at (" << p.x << "," << p.y << ")"
          << std::hex << " got " << PixelEn(img, p.x, p.y) << " want " << p.color;
  }
}

TEST(DibujoBoton, WindowRegionsCutTheCornersOfTheirLook) {
  struct Caso {
    int tipo;
    std::vector<QPoint> fuera, dentro;
  };
  const int W = 48, H = 20;
  const std::vector<Caso> casos = {
      {1, {{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}}, {{1, 0}, {0, 1}}},
      {14, {{0, 0}, {W - 1, H - 1}}, {{1, 0}}},
      {5, {{W - 1, 0}, {0, H - 1}}, {{0, 0}, {W - 1, H - 1}}},
      {3, {{0, 0}, {1, 0}, {0, 1}, {W - 2, 0}, {W - 1, 1}, {0, H - 2}, {1, H - 1}, {W - 2, H - 1}, {W - 1, H - 2}}, {{2, 0}, {1, 1}}},
      {4, {{1, 0}, {W - 1, H - 2}}, {{2, 0}}},
      {13, {{0, 0}, {2, 2}, {W - 1, 0}}, {{W / 2, H / 2}, {W / 2, 0}, {1, H / 2}}},
      {2, {}, {{0, 0}, {W - 1, H - 1}}},
  };
  for (const Caso& c : casos) {
    Host host(c.tipo, W, H);
    const QRegion region = host.boton->mask();
    for (const QPoint& p : c.fuera) EXPECT_FALSE(region.contains(p)) << c.tipo << " " << p.x() << "," << p.y();
    for (const QPoint& p : c.dentro) EXPECT_TRUE(region.contains(p)) << c.tipo << " " << p.x() << "," << p.y();
  }
}

TEST(DibujoBoton, PicturesOverTheFace) {
  struct Caso {
    ModoImagen modo;
    QRgb fuente, destino, esperado;
    const char* que;
  };
  auto modo = [](auto ajustar) {
    ModoImagen m;
    ajustar(m);
    return m;
  };
  const Caso casos[] = {
      {modo([](ModoImagen& m) { m.Grises = true; }), qRgb(255, 0, 0), qRgb(1, 2, 3), qRgb(76, 76, 76), "grey of red: 76.5 to even"},
      {modo([](ModoImagen& m) { m.Grises = true; }), qRgb(255, 255, 255), qRgb(1, 2, 3), qRgb(254, 254, 254), "grey of white: 254.5 to even"},
      {modo([](ModoImagen& m) { m.Mezcla = true; }), qRgb(255, 0, 255), qRgb(0, 255, 0), qRgb(170, 85, 170), "blend"},
      {modo([](ModoImagen& m) { m.Solido = 0x0000FF; m.SoloOscuros = true; }), qRgb(128, 128, 128), qRgb(1, 2, 3), qRgb(255, 0, 0), "384 is dark"},
      {modo([](ModoImagen& m) { m.Solido = 0x0000FF; m.SoloOscuros = true; }), qRgb(129, 128, 128), qRgb(1, 2, 3), qRgb(1, 2, 3), "385 is not"},
      {modo([](ModoImagen& m) { m.Solido = 0x00FF00; }), qRgb(250, 250, 250), qRgb(1, 2, 3), qRgb(0, 255, 0), "silhouette"},
      {modo([](ModoImagen&) {}), qRgb(192, 192, 192), qRgb(1, 2, 3), qRgb(1, 2, 3), "mask colour stays transparent"},
      {modo([](ModoImagen& m) { m.UsarMascara = false; }), qRgb(192, 192, 192), qRgb(1, 2, 3), qRgb(192, 192, 192), "without the mask"},
      {modo([](ModoImagen& m) { m.Grises = true; }), qRgb(192, 192, 192), qRgb(1, 2, 3), qRgb(1, 2, 3), "masked before greyed"},
  };
  for (const Caso& c : casos) {
    // A width that is not a multiple of four: every row lands where it belongs.
    QImage fuente(5, 3, QImage::Format_RGB32);
    fuente.fill(c.fuente);
    QImage destino(9, 7, QImage::Format_RGB32);
    destino.fill(c.destino);
    DrawMaskedPicture(destino, 2, 3, 5, 3, fuente, c.modo);
    EXPECT_EQ(destino.pixel(2, 3), c.esperado) << c.que;
    EXPECT_EQ(destino.pixel(6, 5), c.esperado) << c.que;
    EXPECT_EQ(destino.pixel(1, 3), c.destino) << c.que;
    EXPECT_EQ(destino.pixel(7, 5), c.destino) << c.que;
    EXPECT_EQ(destino.pixel(2, 6), c.destino) << c.que;
  }
}

// A picture with a grey surround and a dark blue centre.
QPixmap Dibujo(QColor centro) {
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(qRgb(192, 192, 192));
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) img.setPixel(x, y, centro.rgb());
  return QPixmap::fromImage(img);
}

TEST(DibujoBoton, PicturesFollowTheStateAndThePosition) {
  Host host(2, 48, 24);
  ZbtButton& b = *host.boton;
  b.setPictureNormal(Dibujo(QColor(0, 0, 100)));
  // No caption: the picture is centred, the mask colour leaves the face.
  EXPECT_EQ(b.PictureXY(), QPoint(20, 8));
  const QImage& s = b.Superficie();
  EXPECT_EQ(PixelEn(s, 22, 10), Rgb(0, 0, 100));
  EXPECT_EQ(PixelEn(s, 20, 8), Face);
  // Greyscale in the up look, colour while hovered and pressed, one pixel down when pressed.
  b.setUseGreyscale(true);
  EXPECT_EQ(PixelEn(b.Superficie(), 22, 10), Gris(11));  // 0.11 * 100 = 11
  PonerEstado(b, Estado::Encima);
  EXPECT_EQ(PixelEn(b.Superficie(), 22, 10), Rgb(0, 0, 100));
  PonerEstado(b, Estado::Abajo);
  EXPECT_EQ(PixelEn(b.Superficie(), 22, 10), Face);
  EXPECT_EQ(PixelEn(b.Superficie(), 23, 11), Rgb(0, 0, 100));
  // Disabled: a highlight stroke one pixel off under the shadow stroke.
  b.setEnabledButton(false);
  EXPECT_EQ(PixelEn(b.Superficie(), 22, 10), Sh);
  EXPECT_EQ(PixelEn(b.Superficie(), 26, 11), Hi);

  // The caption on the picture's side of the layout.
  struct Caso {
    int posicion;
    bool izquierda, derecha, arriba, abajo;
  };
  b.setEnabledButton(true);
  b.setCaption(QStringLiteral("Ok"));
  for (const Caso& c : {Caso{0, true, false, false, false}, Caso{1, false, true, false, false}}) {
    b.setPicturePosition(c.posicion);
    const QRect cap = b.CaptionRect();
    const QPoint pic = b.PictureXY();
    if (c.izquierda) EXPECT_EQ(pic.x(), cap.left() - 8 - 4);
    if (c.derecha) EXPECT_EQ(pic.x(), cap.left() + cap.width() + 4);
    EXPECT_EQ(pic.y(), (24 - 8) / 2);
  }
  b.setCaption(QStringLiteral("Ok"));
  for (int posicion : {2, 3}) {
    Host alto(2, 48, 48, QStringLiteral("Ok"));
    alto.boton->setPictureNormal(Dibujo(Qt::black));
    alto.boton->setPicturePosition(posicion);
    const QRect cap = alto.boton->CaptionRect();
    const QPoint pic = alto.boton->PictureXY();
    EXPECT_EQ(pic.x(), (48 - 8) / 2);
    EXPECT_EQ(pic.y(), posicion == 2 ? cap.top() - 8 - 2 : cap.top() + cap.height() + 2) << posicion;
  }
}

TEST(DibujoBoton, CaptionLayoutAndMnemonic) {
  Host host(2, 120, 60, QStringLiteral("Aplicar"));
  ZbtButton& b = *host.boton;
  const QRect sinMarca = b.CaptionRect();
  const QFontMetrics fm(b.font());
  // The access-key ampersand is not shown, so it takes no room; a doubled one shows one.
  b.setCaption(QStringLiteral("&Aplicar"));
  const QRect cap = b.CaptionRect();
  EXPECT_EQ(cap, sinMarca);
  EXPECT_NEAR(cap.left() + cap.width() / 2.0, 120 / 2.0, 1.5);
  b.setCaption(QStringLiteral("A&&B"));
  const int doble = b.CaptionRect().width();
  b.setCaption(QStringLiteral("AB"));
  EXPECT_GT(doble, b.CaptionRect().width());
  // A long caption breaks at words to the width left inside the border.
  b.setCaption(QStringLiteral("Guardar los cambios; --'{X}' del documento"));
  EXPECT_GT(b.CaptionRect().height(), 0);
  EXPECT_LE(b.CaptionRect().width(), 120 - 3);
  EXPECT_GT(b.CaptionRect().height(), fm.height());
  // The caption is drawn: some pixel inside its rectangle is no longer the face.
  const QImage& s = b.Superficie();
  bool texto = false;
  const QRect dentro = b.CaptionRect().intersected(QRect(4, 4, 112, 52));
  for (int y = dentro.top(); y < dentro.bottom(); ++y)
    for (int x = dentro.left(); x < dentro.right(); ++x) texto |= PixelEn(s, x, y) != Face;
  EXPECT_TRUE(texto);
}

TEST(DibujoBoton, RepeatedDrawingsAndTheTogglesDownLook) {
  Host host(2, 48, 20, QStringLiteral("Aceptar"));
  ZbtButton& b = *host.boton;
  // A move off the button asks for the up look it already shows: nothing is painted.
  auto moverFuera = [&] {
    QMouseEvent mover(QEvent::MouseMove, QPointF(-5, -5), b.mapToGlobal(QPointF(-5, -5)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&b, &mover);
  };
  const qint64 antes = b.Superficie().cacheKey();
  moverFuera();
  EXPECT_EQ(b.Superficie().cacheKey(), antes);
  // A caption that differs only in letter case counts as changed.
  BolsaPropiedades bolsa;
  b.WriteProperties(bolsa);
  bolsa["TX"] = QStringLiteral("ACEPTAR");
  b.ReadProperties(bolsa);  // reading draws nothing
  EXPECT_EQ(b.Superficie().cacheKey(), antes);
  moverFuera();
  EXPECT_NE(b.Superficie().cacheKey(), antes);
  b.setCaption(QString());

  // A toggled-on button shows its down look even when asked for the up look.
  b.setCheckBoxBehaviour(true);
  b.setValue(true);
  EXPECT_EQ(b.LastState(), 2);
  EXPECT_EQ(PixelEn(b.Superficie(), 10, 0), Dk);
  b.setValue(false);
  EXPECT_EQ(PixelEn(b.Superficie(), 10, 0), Hi);

  // After DisableRefresh property changes draw nothing until Refresh.
  b.DisableRefresh();
  b.setColorScheme(2);
  b.setBackColor(Rgb(200, 100, 50));
  EXPECT_EQ(PixelEn(b.Superficie(), 20, 10), Face);
  b.Refresh();
  EXPECT_EQ(PixelEn(b.Superficie(), 20, 10), Rgb(200, 100, 50));

  // With the custom scheme the hover look takes every colour from the hover face; the face stays stored.
  b.setBackOver(Rgb(20, 40, 60));
  PonerEstado(b, Estado::Encima);
  EXPECT_EQ(PixelEn(b.Superficie(), 20, 10), Rgb(20, 40, 60));
  EXPECT_EQ(PixelEn(b.Superficie(), 10, 1), ShiftColor(Rgb(20, 40, 60), 31, false));  // light from the hover face
  EXPECT_EQ(b.BackColor(), Rgb(200, 100, 50));

  // A soft bevel halves every shift of the palette.
  b.setSoftBevel(true);
  EXPECT_EQ(PixelEn(b.Superficie(), 10, 1), ShiftColor(Rgb(20, 40, 60), 15, false));

  // The container scheme takes its face from the host's background.
  b.setColorScheme(4);
  EXPECT_EQ(PixelEn(b.Superficie(), 20, 10), FondoHost);
  EXPECT_EQ(PixelEn(b.Superficie(), 10, 1), ShiftColor(FondoHost, 15, false));
}

TEST(DibujoBoton, FontMembersLayOutAgain) {
  Host host(2, 120, 40, QStringLiteral("Aceptar"));
  ZbtButton& b = *host.boton;
  b.setFontName(QStringLiteral("DejaVu Sans"));
  b.setFontSize(8.5);
  EXPECT_EQ(b.FontSize(), 8);  // halves to the even neighbour
  b.setFontSize(9.5);
  EXPECT_EQ(b.FontSize(), 10);
  const int ancho = b.CaptionRect().width();
  b.setFontBold(true);
  EXPECT_TRUE(b.FontBold());
  EXPECT_GT(b.CaptionRect().width(), ancho);
  b.setFontItalic(true);
  b.setFontUnderline(true);
  EXPECT_TRUE(b.font().italic() && b.font().underline());
  EXPECT_EQ(b.FontName(), QStringLiteral("DejaVu Sans"));
}

}  // namespace
