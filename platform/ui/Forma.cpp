#include "platform/ui/Forma.h"

#include <QPainter>
#include <algorithm>

namespace zbt::ui {

Forma::Forma(QWidget* parent) : QWidget(parent) {}

void Forma::setRadio(int pixeles) {
  if (radio_ == pixeles) return;
  radio_ = pixeles;
  update();
}

void Forma::setAnchoBorde(int pixeles) {
  if (anchoBorde_ == pixeles) return;
  anchoBorde_ = pixeles;
  update();
}

void Forma::setColorBorde(const Color& c) {
  if (borde_ == c) return;
  borde_ = c;
  update();
}

void Forma::setRelleno(const Color& c) {
  if (relleno_ == c) return;
  relleno_ = c;
  update();
}

QColor Forma::resolver(const Color& c) const {
  if (const auto* fijo = std::get_if<QColor>(&c)) return *fijo;
  if (const auto* rol = std::get_if<QPalette::ColorRole>(&c)) return palette().color(*rol);
  return {};
}

void Forma::paintEvent(QPaintEvent*) {
  const QColor borde = anchoBorde_ > 0 ? ColorBorde() : QColor();
  const QColor relleno = Relleno();
  if (!borde.isValid() && !relleno.isValid()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, radio_ > 0);
  // The border is drawn inside the shape's rectangle, its line centred half
  // its width in, so a 1-pixel border falls on whole pixels.
  const qreal medio = borde.isValid() ? anchoBorde_ / 2.0 : 0.0;
  const QRectF r = QRectF(rect()).adjusted(medio, medio, -medio, -medio);
  // Mitred joins: square corners stay square however thick the border.
  p.setPen(borde.isValid() ? QPen(borde, anchoBorde_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin) : QPen(Qt::NoPen));
  p.setBrush(relleno.isValid() ? QBrush(relleno) : QBrush(Qt::NoBrush));
  if (radio_ > 0) {
    const qreal radio = std::max<qreal>(0.0, radio_ - medio);
    p.drawRoundedRect(r, radio, radio);
  } else {
    p.drawRect(r);
  }
}

}  // namespace zbt::ui
