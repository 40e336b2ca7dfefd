/*
 * Paints a square mark of the asked size: a gradient plate with a centred letter, on a transparent
 * ground.
 */
#include "Logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap LogoPrograma(int lado) {
  QPixmap p(lado, lado);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fondo(0, 0, lado, lado);
  fondo.setColorAt(0, QColor(0x1f, 0x5f, 0xa8));
  fondo.setColorAt(1, QColor(0x0b, 0x2a, 0x55));
  QPainterPath marco;
  // Sizes follow lado: 48 gives a plate of 46 pixels, inset by one, with corners of radius 8.
  marco.addRoundedRect(QRectF(1, 1, lado - 2, lado - 2), lado / 6.0, lado / 6.0);
  g.fillPath(marco, fondo);
  QFont letra(QStringLiteral("Liberation Sans"));
  letra.setBold(true);
  letra.setPixelSize(static_cast<int>(lado * 0.7));
  g.setFont(letra);
  g.setPen(QColor(0xf2, 0xb1, 0x34));
  g.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("Z"));
  return p;
}
