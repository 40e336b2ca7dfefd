// The record toolbar as a person reads it: every one of its fourteen
// buttons, drawn as the window draws it, looks plainly different enabled and
// disabled, and an enabled button's picture stands out from its plate (the
// trash was light grey when a manager could use it and took it for greyed).
#include <gtest/gtest.h>

#include <QImage>
#include <QToolButton>
#include <cmath>

#include "ZerbatSQL/toolbar/BotonesStandard.h"

namespace {

int Luz(QRgb p) { return (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114) / 1000; }

// The mean light of the button as drawn.
double LuzMedia(const QImage& i) {
  double suma = 0;
  for (int y = 0; y < i.height(); ++y)
    for (int x = 0; x < i.width(); ++x) suma += Luz(i.pixel(x, y));
  return suma / (i.width() * i.height());
}

// The picture's ink: the pixels of its middle that stand clearly apart from
// the plate around them, by their light or by their colour.
int Tinta(const QImage& i) {
  const QRgb plato = i.pixel(3, i.height() / 2);
  int tinta = 0;
  for (int y = i.height() / 4; y < i.height() * 3 / 4; ++y)
    for (int x = i.width() / 4; x < i.width() * 3 / 4; ++x) {
      const QRgb p = i.pixel(x, y);
      const int color = std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
      if (std::abs(Luz(p) - Luz(plato)) > 60 || color > 60) ++tinta;
    }
  return tinta;
}

TEST(AspectoBotones, HabilitadoEInhabilitadoSeDistinguenDeUnVistazo) {
  BotonesStandard barra;
  barra.show();
  for (int i = 0; i < kComandosBarra; ++i) {
    QToolButton* b = barra.cmdBD(static_cast<ComandoBarra>(i));
    SCOPED_TRACE(b->toolTip().toStdString());
    b->setEnabled(true);
    const QImage habilitado = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
    b->setEnabled(false);
    const QImage inhabilitado = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The plate itself tells them apart, whatever the picture.
    EXPECT_GT(LuzMedia(habilitado) - LuzMedia(inhabilitado), 25.0);
    // The enabled picture has ink of its own on its plate.
    EXPECT_GE(Tinta(habilitado), 12);
  }
}

}  // namespace
