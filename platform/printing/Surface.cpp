/*
 * Turns drawing calls in user units into Qt painting, text measuring and log entries. Each call is
 * logged first and painted only if the backing's painter() gives one, so a recorder follows the
 * same path as a printer. Positions pass through toDevice(), and measures are divided by the same
 * scale to come back in user units. Font metrics are cached per font and device. Text in a Code 39
 * font is measured and drawn as bars when it can be encoded.
 */
#include "platform/printing/Surface.h"

#include "platform/printing/Barcode39.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <numbers>

namespace zbt::printing {

namespace {
// Fonts whose metrics a surface keeps; past them it starts over.
constexpr std::size_t kMetricasGuardadas = 32;
}  // namespace

QString operationKindName(Operation::Kind kind) {
  // Indexed by the enum's value, so the order must match Operation::Kind and a new kind needs its
  // name here.
  static const char* const names[] = {"Text", "Line", "Arc", "Picture", "Clear", "NewPage", "EndDoc", "Credit"};
  return QString::fromLatin1(names[static_cast<int>(kind)]);
}

Surface::Surface() = default;
Surface::~Surface() = default;

double Surface::dpiX() const { return device()->logicalDpiX(); }
double Surface::dpiY() const { return device()->logicalDpiY(); }

double Surface::twipsPerPixelX() const { return kTwipsPerInch / dpiX(); }
double Surface::twipsPerPixelY() const { return kTwipsPerInch / dpiY(); }

void Surface::setUserScale(double left, double top, double w, double h) {
  // A zero width or height switches back to twips, which keeps the later divisions from dividing
  // by zero.
  userScale_ = w != 0 && h != 0;
  scaleLeft_ = left;
  scaleTop_ = top;
  scaleWidth_ = w;
  scaleHeight_ = h;
}

void Surface::setScaleTwips() { userScale_ = false; }

double Surface::scaleWidth() const { return userScale_ ? scaleWidth_ : width(); }
double Surface::scaleHeight() const { return userScale_ ? scaleHeight_ : height(); }

// Device pixels per user unit.
double Surface::deviceScaleX() const {
  // With a user scale the whole device spans scaleWidth_: 500 pixels over 100 units give 5 pixels
  // per unit. Without one, 96 dpi gives 96/1440 pixel per twip.
  return userScale_ ? device()->width() / scaleWidth_ : dpiX() / kTwipsPerInch;
}
double Surface::deviceScaleY() const {
  return userScale_ ? device()->height() / scaleHeight_ : dpiY() / kTwipsPerInch;
}

QPointF Surface::toDevice(double x, double y) const {
  const double left = userScale_ ? scaleLeft_ : 0;
  const double top = userScale_ ? scaleTop_ : 0;
  // With left 10 and 5 pixels per unit, x = 60 lands on pixel 250.
  return {(x - left) * deviceScaleX(), (y - top) * deviceScaleY()};
}

void Surface::setFontName(const QString& name) { fontName_ = name; }
// Zero or a negative size leaves the current size as it was.
void Surface::setFontSize(double points) { fontSize_ = points > 0 ? points : fontSize_; }
void Surface::setFontBold(bool on) { bold_ = on; }
void Surface::setFontItalic(bool on) { italic_ = on; }

QFont Surface::qfont() const {
  QFont f(fontName_);
  f.setPointSizeF(fontSize_ > 0 ? fontSize_ : 1);
  f.setBold(bold_);
  f.setItalic(italic_);
  return f;
}

// Looks up the metrics of the current font, trying the last entry used before searching the rest.
// The resolution is part of the key because the same device may change it. The reference stays
// valid while entries are added, but not once a full cache is emptied, so use it at once.
const QFontMetricsF& Surface::metricas() const {
  const QPaintDevice* d = device();
  const ClaveMetricas clave{fontName_, fontSize_, bold_, italic_, d, d->logicalDpiY()};
  if (ultimaMetrica_ < metricas_.size() && metricas_[ultimaMetrica_].first == clave) return *metricas_[ultimaMetrica_].second;
  for (std::size_t i = 0; i < metricas_.size(); ++i)
    if (metricas_[i].first == clave) {
      ultimaMetrica_ = i;
      return *metricas_[i].second;
    }
  if (metricas_.size() >= kMetricasGuardadas) metricas_.clear();
  metricas_.emplace_back(clave, std::make_unique<QFontMetricsF>(qfont(), device()));
  ultimaMetrica_ = metricas_.size() - 1;
  return *metricas_.back().second;
}

double Surface::textWidth(const QString& text) const {
  // Must choose between bars and letters as dibujarBarras() does, or the measured width would
  // differ from the printed one.
  if (isCode39Font(fontName_))
    if (const auto barras = code39Bars(text)) return anchoBarras(*barras) / deviceScaleX();
  return metricas().horizontalAdvance(text) / deviceScaleX();
}

// A Code 39 symbol's width in device pixels at the current font size.
double Surface::anchoBarras(const Code39Bars& barras) const {
  // At 24 points a module is 24 * 3 / 64 = 1.125 points, which at 600 dpi makes 9.375 pixels.
  return barras.modules * code39ModulePoints(fontSize_) * dpiX() / 72.0;
}

// The bars of a text in a Code 39 font, the height of the font's line.
bool Surface::dibujarBarras(QPainter& p, const QString& text) {
  // False tells print() to draw the text as letters, either because the font is another or because
  // the value cannot be encoded.
  if (!isCode39Font(fontName_)) return false;
  const auto barras = code39Bars(text);
  if (!barras) return false;
  const QPointF at = toDevice(currentX, currentY);
  const double ancho = anchoBarras(*barras);
  const double alto = metricas().height();
  for (const auto& [inicio, grosor] : barras->bars)
    p.fillRect(QRectF(at.x() + inicio * ancho, at.y(), grosor * ancho, alto), foreColor);
  return true;
}

double Surface::maxCharWidth() const { return metricas().maxWidth() / deviceScaleX(); }

// The height of a line whatever the text, so printing an empty text still moves down one line.
double Surface::textHeight(const QString&) const { return metricas().height() / deviceScaleY(); }

void Surface::logOperation(Operation op) {
  if (!logging_) return;
  // The page is stamped here, so callers need not set it.
  op.page = page_;
  log_.append(op);
}

void Surface::applyPen(QPainter& p) const {
  static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,  Qt::DashDotLine,
                                        Qt::DashDotDotLine, Qt::NoPen,       Qt::SolidLine};
  QPen pen(foreColor);
  pen.setWidthF(std::max(1, drawWidth));
  // A style outside 0 to 6 draws solid instead of reading past the table.
  pen.setStyle(drawStyle >= 0 && drawStyle <= 6 ? styles[drawStyle] : Qt::SolidLine);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
}

void Surface::print(const QString& text) {
  Operation op;
  op.kind = Operation::Kind::Text;
  op.x1 = currentX;
  op.y1 = currentY;
  op.text = text;
  op.fontName = fontName_;
  op.fontSize = fontSize_;
  op.bold = bold_;
  op.italic = italic_;
  logOperation(op);
  if (QPainter* p = painter(); p && !dibujarBarras(*p, text)) {
    const QFont f = qfont();
    // Tying the font to the device makes its point size follow the resolution that measured it.
    p->setFont(QFont(f, device()));
    p->setPen(foreColor);
    QFontMetricsF m(f, device());
    const QPointF at = toDevice(currentX, currentY);
    // Qt places text by its baseline; adding the ascent makes the current position the top of the
    // text.
    p->drawText(QPointF(at.x(), at.y() + m.ascent()), text);
  }
  currentY += textHeight(text);
  currentX = 0;
}

// The last two values depend on the kind: an end point for lines, the two angles for arcs, width
// and height for pictures.
Operation Surface::trazo(Operation::Kind kind, double x1, double y1, double x2, double y2) const {
  Operation op;
  op.kind = kind;
  op.x1 = x1;
  op.y1 = y1;
  op.x2 = x2;
  op.y2 = y2;
  op.drawWidth = drawWidth;
  op.drawStyle = drawStyle;
  return op;
}

void Surface::line(double x1, double y1, double x2, double y2) {
  logOperation(trazo(Operation::Kind::Line, x1, y1, x2, y2));
  if (QPainter* p = painter()) {
    applyPen(*p);
    p->drawLine(toDevice(x1, y1), toDevice(x2, y2));
  }
  currentX = x2;
  currentY = y2;
}

void Surface::circle(double cx, double cy, double radius, double start, double end) {
  Operation op = trazo(Operation::Kind::Arc, cx, cy, start, end);
  op.radius = radius;
  logOperation(op);
  if (QPainter* p = painter()) {
    applyPen(*p);
    const QPointF topLeft = toDevice(cx - radius, cy - radius);
    const QPointF bottomRight = toDevice(cx + radius, cy + radius);
    double span = end - start;
    // An end at or before the start wraps past zero: from 3π/2 to π/2 the span is -π + 2π = π.
    // Equal angles draw the full circle.
    if (span <= 0) span += 2 * std::numbers::pi;
    // Qt counts arcs in sixteenths of a degree, so π/2 becomes 1440.
    const auto sixteenths = [](double rad) { return static_cast<int>(std::lround(rad * 180 / std::numbers::pi * 16)); };
    p->drawArc(QRectF(topLeft, bottomRight), sixteenths(start), sixteenths(span));
  }
}

void Surface::paintPicture(const QImage& picture, double x, double y, double w, double h) {
  logOperation(trazo(Operation::Kind::Picture, x, y, w, h));
  if (QPainter* p = painter(); p && !picture.isNull()) {
    p->drawImage(QRectF(toDevice(x, y), toDevice(x + w, y + h)), picture);
  }
}

void Surface::cls() {
  logOperation(Operation::of(Operation::Kind::Clear));
  clearDevice();
  currentX = 0;
  currentY = 0;
}

void Surface::deviceText(int x, int y, int pixelHeight, int escapement, const QString& text) {
  Operation op;
  op.kind = Operation::Kind::Credit;
  op.x1 = x;
  op.y1 = y;
  op.text = text;
  op.escapement = escapement;
  op.fontSize = pixelHeight;
  logOperation(op);
  if (QPainter* p = painter()) {
    QFont f;
    f.setPixelSize(std::max(1, std::abs(pixelHeight)));
    p->save();
    p->setFont(f);
    p->setPen(foreColor);
    p->translate(x, y);
    // Qt turns clockwise for positive angles, hence the sign: escapement 900 reads upwards, 90
    // degrees counter-clockwise. The translation must come first so that the text turns about (x,
    // y), and restore() undoes both for later calls.
    p->rotate(-escapement / 10.0);
    p->drawText(QPointF(0, QFontMetricsF(f, device()).ascent()), text);
    p->restore();
  }
}

}  // namespace zbt::printing
