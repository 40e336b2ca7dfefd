/*
 * Checks the arithmetic of DisponerIconoYTexto and the ways cImageButton delivers a picture: as
 * the icon of a button, as one composed picture on a widget without icons, and drawn straight onto
 * an image. Expected icons are read from the same resources through Icono. Pictures are compared
 * in one premultiplied format, so that a difference means different pixels or sizes and not a
 * different storage format.
 */
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "EntornoUpdater.h"
#include "Updater/cImageButton.h"

using namespace zbt::test;

namespace {

QImage Icono(const char* nombre, int lado) {
  // Nothing below uses this object; it is here for what its construction does before the resource
  // is read.
  const cImageButton registraIconos;
  QImageReader lector(QStringLiteral(":/ICONOX/%1.png").arg(nombre));
  lector.setScaledSize(QSize(lado, lado));
  return lector.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

TEST(cImageButton_, IconAndCaptionAreCentredTogether) {
  // Icon, a gap of 6 and caption are centred as one block. In the first row the block is 16 + 6 +
  // 40 = 62 wide, so the icon starts at (100 - 62) / 2 = 19 and the text at 19 + 22 = 41. Without
  // a caption the gap is left out of the centring, giving (100 - 16) / 2 = 42, but the text start
  // still adds it: 42 + 22 = 64.
  const struct {
    int ancho, alto, cx, cy, anchoTexto, altoTexto;
    QPoint icono;
    int inicioTexto, arribaTexto;
  } casos[] = {
      {100, 30, 16, 16, 40, 14, {19, 7}, 41, 8},
      {100, 30, 16, 16, 0, 14, {42, 7}, 64, 8},   // no caption: the icon alone, centred
      {101, 31, 16, 16, 0, 13, {42, 8}, 64, 9},   // 42.5 and 7.5 and 9.0: halves to even
      {103, 33, 16, 16, 0, 13, {44, 8}, 66, 10},  // 43.5 and 8.5 and 10.0
  };
  for (const auto& c : casos) {
    const DisposicionBoton d = DisponerIconoYTexto(c.ancho, c.alto, c.cx, c.cy, c.anchoTexto, c.altoTexto);
    EXPECT_EQ(d.icono, c.icono) << c.ancho << "x" << c.alto;
    EXPECT_EQ(d.texto.left(), c.inicioTexto) << c.ancho;
    EXPECT_EQ(d.texto.top(), c.arribaTexto) << c.ancho;
    // QRect::right() is the last column inside the rectangle, hence the + 1. The text area runs to
    // the widget's right edge and does not end with the caption.
    EXPECT_EQ(d.texto.right() + 1, c.ancho) << c.ancho;
  }
}

TEST(cImageButton_, OnePictureServesEveryStateOrEachStateHasItsOwn) {
  const QImage normal = Icono("01FOLDER", 24), presionado = Icono("04EJECUTAR", 24);
  // With no state icon named the list holds a single picture. Naming one, even one that cannot be
  // loaded, gives five, and the pressed picture is the third.
  const struct {
    QString pressed;
    QList<QImage> lista;
  } casos[] = {
      {"", {normal}},
      {"04EJECUTAR", {normal, normal, presionado, normal, normal}},
      {"NOEXISTE", {normal, normal, normal, normal, normal}},  // a state whose icon does not load keeps the normal one
  };
  for (const auto& c : casos) {
    QToolButton boton;
    cImageButton img;
    img.Init(24, 24);
    EXPECT_TRUE(img.Implement(&boton, "01FOLDER", {}, c.pressed, {}, {}, 0, 0, 0, 0, 0, true));
    EXPECT_EQ(img.Imagenes(), c.lista) << c.pressed.toStdString();
    EXPECT_EQ(boton.iconSize(), QSize(24, 24));
    EXPECT_EQ(boton.icon().pixmap(24, 24, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              normal);
  }
  // Icons from files as well; the pressed picture is the icon's selected mode.
  QToolButton boton;
  cImageButton img;
  img.Init(24, 24);
  // Without the last argument the names are taken as paths, so they carry the folder and the
  // extension.
  ASSERT_TRUE(img.Implement(&boton, ":/ICONOX/01FOLDER.png", {}, ":/ICONOX/04EJECUTAR.png"));
  EXPECT_EQ(boton.icon().pixmap(24, 24, QIcon::Selected).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            presionado);
}

TEST(cImageButton_, AWidgetThatTakesNoIconGetsTheDrawnPicture) {
  QLabel etiqueta("Registrar");
  etiqueta.resize(140, 40);
  cImageButton img;
  img.Init(16, 16);
  // False says that the widget took no icon, not that the drawing failed: the picture is checked
  // right after.
  EXPECT_FALSE(img.Implement(&etiqueta, "03REGISTRAR", {}, {}, {}, {}, 0, 0, 0, 0, 0, true));
  ASSERT_EQ(img.Bitmap().size(), etiqueta.contentsRect().size());
  EXPECT_EQ(etiqueta.pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), img.Bitmap());
  // The icon sits where the layout puts it beside the measured caption.
  const int anchoTexto = etiqueta.fontMetrics().boundingRect(QRect(0, 0, 140, 40), 0, "Registrar").width();
  const DisposicionBoton d = DisponerIconoYTexto(140, 40, 16, 16, anchoTexto, etiqueta.fontMetrics().height());
  QImage esperado(16, 16, QImage::Format_ARGB32_Premultiplied);
  // The icon has clear pixels, so the expected picture needs the button colour beneath it before
  // the icon is painted over.
  esperado.fill(etiqueta.palette().color(QPalette::Button));
  // The painter is a temporary that ends with this statement, which leaves the image free to be
  // compared.
  QPainter(&esperado).drawImage(0, 0, Icono("03REGISTRAR", 16));
  EXPECT_EQ(img.Bitmap().copy(QRect(d.icono, QSize(16, 16))), esperado);
  EXPECT_EQ(img.Bitmap().pixelColor(d.icono - QPoint(1, 1)), etiqueta.palette().color(QPalette::Button));
}

TEST(cImageButton_, DrawBitmapDrawsTheIconOnItsBackgroundOrNothing) {
  // The palette belongs to the whole application, so it is kept here and put back at the end for
  // the tests that follow.
  const QPalette antes = QApplication::palette();
  QPalette cara = antes;
  cara.setColor(QPalette::Button, QColor(0x12, 0x34, 0x56));
  QApplication::setPalette(cara);
  Escribir(QDir::temp().filePath("no-es-icono.png"), "texto");
  // In a plain colour the lowest byte is red, so 0x000000FF gives (255, 0, 0). The unknown desktop
  // colour becomes -1, whose three colour bytes are all FF, hence white. The rows that draw
  // nothing include a text file named .png: the content decides, not the extension.
  const struct {
    QString ruta;
    long fondo;
    bool dibuja;
    QColor colorFondo;
  } casos[] = {
      {":/ICONOX/01FOLDER.png", 0x8000000FL, true, QColor(0x12, 0x34, 0x56)},  // the button face as now set
      {":/ICONOX/01FOLDER.png", 0x000000FFL, true, QColor(0xFF, 0, 0)},       // 0x00BBGGRR
      {":/ICONOX/01FOLDER.png", 0x800000EEL, true, QColor(0xFF, 0xFF, 0xFF)},  // no such desktop colour: -1
      {":/ICONOX", 0x8000000FL, false, {}},                                    // a folder
      {QDir::tempPath(), 0x8000000FL, false, {}},
      {QDir::temp().filePath("no-es-icono.png"), 0x8000000FL, false, {}},
      {"/no/existe.ico", 0x8000000FL, false, {}},
  };
  for (const auto& c : casos) {
    QImage destino(200, 160, QImage::Format_ARGB32_Premultiplied);
    destino.fill(Qt::green);
    const QImage intacto = destino;
    cImageButton img;
    EXPECT_EQ(img.DrawBitmapDC(c.ruta, destino, 30, 10, 128, 128, c.fondo), c.dibuja) << c.ruta.toStdString();
    if (!c.dibuja) {
      // A failed load must not even paint the background.
      EXPECT_EQ(destino, intacto) << c.ruta.toStdString();
      continue;
    }
    EXPECT_EQ(destino.pixelColor(30, 10), c.colorFondo);        // a corner the icon leaves clear
    EXPECT_EQ(destino.pixelColor(30 + 64, 10 + 80), QColor(240, 190, 60));  // inside the folder
    EXPECT_EQ(destino.pixelColor(29, 10), QColor(Qt::green));   // nothing outside the square
    // The square covers columns 30 to 157 and rows 10 to 137, so column 158 in row 137 is the
    // first one past its last row's end.
    EXPECT_EQ(destino.pixelColor(30 + 128, 10 + 127), QColor(Qt::green));
    EXPECT_EQ(img.Bitmap().size(), QSize(128, 128));
  }
  QApplication::setPalette(antes);
  QFile::remove(QDir::temp().filePath("no-es-icono.png"));
}
