/*
 * Paints a page image with a dotted frame scaled from page twips to pixels, and turns a left click
 * into pulsada.
 */
#include "ZbtReportes/vista/HojaVista.h"

#include <QMouseEvent>
#include <QPainter>

namespace zbt::report {

HojaVista::HojaVista(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picPreview"));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void HojaVista::mostrar(const QImage& imagen, double anchoPaginaTwips) {
  imagen_ = imagen;
  // paintEvent divides by this, so a width of zero or less becomes 1.
  anchoPagina_ = anchoPaginaTwips > 0 ? anchoPaginaTwips : 1;
  resize(imagen_.size());
  update();
}

void HojaVista::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.drawImage(0, 0, imagen_);
  if (!marcoVisible_ || marco_.isEmpty()) return;
  // Pixels per twip: 794 pixels over 11906 twips is about 0.0667, putting a 567-twip margin near
  // pixel 38.
  const double f = width() / anchoPagina_;
  QPen pen(QColor(0x00, 0x00, 0x40));
  pen.setStyle(Qt::DotLine);
  p.setPen(pen);
  p.drawRect(QRectF(marco_.left() * f, marco_.top() * f, marco_.width() * f, marco_.height() * f));
}

void HojaVista::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit pulsada();
}

}  // namespace zbt::report
