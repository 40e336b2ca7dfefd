#include "platform/ui/Forma.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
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

namespace {

// The shape as Forma draws it, on a painter already clipped to the widget.
void Dibujar(QPainter& p, const QRect& lugar, const QColor& borde, const QColor& relleno, int anchoBorde, int radio) {
  p.setRenderHint(QPainter::Antialiasing, radio > 0);
  // The border is drawn inside the shape's rectangle, its line centred half
  // its width in, so a 1-pixel border falls on whole pixels.
  const qreal medio = borde.isValid() ? anchoBorde / 2.0 : 0.0;
  const QRectF r = QRectF(lugar).adjusted(medio, medio, -medio, -medio);
  // Mitred joins: square corners stay square however thick the border.
  p.setPen(borde.isValid() ? QPen(borde, anchoBorde, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin) : QPen(Qt::NoPen));
  p.setBrush(relleno.isValid() ? QBrush(relleno) : QBrush(Qt::NoBrush));
  if (radio > 0) {
    const qreal radioInterior = std::max<qreal>(0.0, radio - medio);
    p.drawRoundedRect(r, radioInterior, radioInterior);
  } else {
    p.drawRect(r);
  }
}

// A rounded shape's smooth outline costs far more to draw than to copy, and a
// window shows the same few shapes (the toolbar's plate in every window): it
// is drawn once into a transparent picture per look and size, and copied.
QPixmap Redondeada(const QSize& tam, qreal escala, const QColor& borde, const QColor& relleno, int anchoBorde, int radio) {
  const QString clave = QStringLiteral("zbt-forma:%1x%2@%3:%4:%5:%6:%7")
                            .arg(tam.width())
                            .arg(tam.height())
                            .arg(escala)
                            .arg(radio)
                            .arg(anchoBorde)
                            .arg(borde.isValid() ? borde.rgba() : 0u, 8, 16, QLatin1Char('0'))
                            .arg(relleno.isValid() ? relleno.rgba() : 0u, 8, 16, QLatin1Char('0')) +
                        QLatin1Char(borde.isValid() ? 'b' : '-') + QLatin1Char(relleno.isValid() ? 'r' : '-');
  QPixmap hecha;
  if (QPixmapCache::find(clave, &hecha)) return hecha;
  QImage img(tam * escala, QImage::Format_ARGB32_Premultiplied);
  img.setDevicePixelRatio(escala);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    Dibujar(p, QRect(QPoint(0, 0), tam), borde, relleno, anchoBorde, radio);
  }
  hecha = QPixmap::fromImage(std::move(img));
  QPixmapCache::insert(clave, hecha);
  return hecha;
}

}  // namespace

void Forma::paintEvent(QPaintEvent*) {
  const QColor borde = anchoBorde_ > 0 ? ColorBorde() : QColor();
  const QColor relleno = Relleno();
  if (!borde.isValid() && !relleno.isValid()) return;
  QPainter p(this);
  if (radio_ > 0) {
    p.drawPixmap(0, 0, Redondeada(size(), devicePixelRatioF(), borde, relleno, anchoBorde_, radio_));
    return;
  }
  Dibujar(p, rect(), borde, relleno, anchoBorde_, radio_);
}

}  // namespace zbt::ui
