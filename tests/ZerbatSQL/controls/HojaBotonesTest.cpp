// A sheet of every look of the image button in every state, and the navigator
// bar; written as a PNG to the path in ZBT_HOJA_BOTONES for a person to look at.
// Without the path the sheet is still drawn, so every look draws without fault.
#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QPainter>

#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/controls/ZbtData.h"
#include "tests/ZerbatSQL/controls/EstadosBoton.h"

namespace {

using zbt::test::Estado;

// A small picture in the grey the buttons take as transparent.
QPixmap Icono() {
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(qRgb(192, 192, 192));
  QPainter p(&img);
  p.fillRect(2, 2, 12, 12, QColor(30, 110, 200));
  p.fillRect(5, 5, 6, 6, QColor(250, 220, 60));
  return QPixmap::fromImage(img);
}

// One button in a host with a two-tone background, so see-through buttons show
// it; tipo 0 leaves the host empty.
QImage Celda(int tipo, Estado estado, int esquema, bool conImagen) {
  QWidget host;
  host.resize(104, 36);
  QPalette pal = host.palette();
  QLinearGradient grad(0, 0, 104, 0);
  grad.setColorAt(0, QColor(250, 235, 200));
  grad.setColorAt(1, QColor(170, 200, 240));
  pal.setBrush(QPalette::Window, grad);
  host.setPalette(pal);
  host.setAutoFillBackground(true);
  QImage celda(104, 36, QImage::Format_RGB32);
  if (tipo == 0) {
    host.show();
    host.render(&celda);
    return celda;
  }
  auto* b = new ZbtButton(&host);
  b->setColorScheme(esquema);
  if (esquema == 2) {
    b->setBackColor(236 | (233 << 8) | (216 << 16));
    b->setBackOver(0xF0F0F0);
    b->setForeColor(0);
    b->setForeOver(0x800000);
  }
  b->setCaption(QStringLiteral("&Aceptar"));
  if (conImagen) {
    b->setPictureNormal(Icono());
    b->setSpecialEffect(1);
  }
  b->setGeometry(4, 4, 96, 28);
  b->setButtonType(tipo);
  host.show();
  zbt::test::PonerEstado(*b, estado);
  host.render(&celda);
  return celda;
}

TEST(HojaBotones, EveryLookInEveryState) {
  const QByteArray ruta = qgetenv("ZBT_HOJA_BOTONES");
  const Estado estados[] = {Estado::Arriba, Estado::Encima, Estado::Abajo, Estado::Deshabilitado, Estado::Foco,
                            Estado::Predeterminado};
  struct Bloque {
    int esquema;
    bool conImagen;
    const char* titulo;
  };
  const Bloque bloques[] = {{1, false, "system colours"}, {2, true, "custom colours, picture, embossed"}};
  const int izquierda = 40, anchoCelda = 104, altoCelda = 36, cabecera = 36;
  const int altoBloque = cabecera + 14 * altoCelda;
  // Below the looks, the record navigator bar with all its buttons, as its host lays it out.
  ZbtData barra;
  barra.setPermitirEliminar(true);
  barra.setPermitirAdicionar(true);
  barra.setPermitirImprimir(true);
  barra.AjustarTamaño();
  barra.show();
  QImage imagenBarra(barra.size(), QImage::Format_RGB32);
  barra.render(&imagenBarra);
  QImage hoja(izquierda + 6 * anchoCelda, 2 * altoBloque + imagenBarra.height() + 8, QImage::Format_RGB32);
  hoja.fill(Qt::white);
  const QImage vacia = Celda(0, Estado::Arriba, 1, false);
  QPainter p(&hoja);
  for (int k = 0; k < 2; ++k) {
    const int y0 = k * altoBloque;
    p.drawText(4, y0 + 14, QString::fromLatin1(bloques[k].titulo));
    for (int e = 0; e < 6; ++e)
      p.drawText(izquierda + e * anchoCelda + 30, y0 + 30, QString::fromLatin1(zbt::test::NombreEstado(estados[e])));
    for (int tipo = 1; tipo <= 14; ++tipo) {
      const int y = y0 + cabecera + (tipo - 1) * altoCelda;
      p.drawText(8, y + 22, QString::number(tipo));
      for (int e = 0; e < 6; ++e) {
        const QImage celda = Celda(tipo, estados[e], bloques[k].esquema, bloques[k].conImagen);
        EXPECT_NE(celda, vacia) << "type " << tipo << " " << zbt::test::NombreEstado(estados[e]) << " drew nothing";
        p.drawImage(izquierda + e * anchoCelda, y, celda);
      }
    }
  }
  p.drawImage(izquierda, 2 * altoBloque + 4, imagenBarra);
  p.end();
  if (!ruta.isEmpty()) ASSERT_TRUE(hoja.save(QString::fromLocal8Bit(ruta)));
}

}  // namespace
