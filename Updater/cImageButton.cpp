/*
 * Loads icons from files or from the embedded resources and puts them on buttons or into pictures.
 * Implement loads through cargar at the size set by Init (32 x 32 until then), fills imagenes_ and
 * builds a QIcon from it; a widget that is no button goes to dibujarFallback, which composes icon
 * and caption into bitmap_. DrawBitmapDC takes its own size and shares just bitmap_ with that
 * path. Pixmaps and palette colours need a running QApplication.
 */
#include "Updater/cImageButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace {

// Halves go to the even pixel, as the original's integer conversion did.
int redondear(double v) { return static_cast<int>(std::nearbyint(v)); }

// The desktop colours the updater's windows use, by their original index.
struct ColorSistema {
  long indice;
  QPalette::ColorRole rol;
};
constexpr ColorSistema kColoresSistema[] = {
    {5, QPalette::Base},        {8, QPalette::Text},        {15, QPalette::Button},
    {16, QPalette::Dark},       {18, QPalette::ButtonText}, {20, QPalette::Light},
    {24, QPalette::ToolTipBase}, {23, QPalette::ToolTipText}, {13, QPalette::Highlight},
};

// Red sits in the low byte: 0xFF8000 gives red 0, green 128, blue 255. The -1 of an unreadable
// colour has every bit set and so comes out white.
QColor colorDe(long c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Where each state's picture goes among the modes of a QIcon.
struct ModoEstado {
  QIcon::Mode modo;
  QIcon::State estado;
};
// The position in this table is also the position in imagenes_ and the value in Estado, so the
// three must keep the same order.
constexpr ModoEstado kModos[] = {
    {QIcon::Normal, QIcon::Off},    // normal
    {QIcon::Active, QIcon::Off},    // hover
    {QIcon::Selected, QIcon::Off},  // pressed
    {QIcon::Disabled, QIcon::Off},  // disabled
    {QIcon::Normal, QIcon::On},     // focused (the default button)
};

}  // namespace

// For a 100 x 30 area, a 16 x 16 icon and a 40 x 13 caption, the group is 62 wide and starts at 50
// - 31 = 19. The icon goes to (19, 7) and the caption to x = 19 + 16 + 6 = 41, y = 8 (8.5 to
// even), with 59 pixels of width left. Without a caption the gap is dropped and the icon alone is
// centred.
DisposicionBoton DisponerIconoYTexto(int ancho, int alto, int cx, int cy, int anchoTexto, int altoTexto) {
  DisposicionBoton d;
  const double izquierda = anchoTexto > 0 ? ancho / 2.0 - (cx + anchoTexto + 6) / 2.0 : ancho / 2.0 - cx / 2.0;
  d.icono = QPoint(redondear(izquierda), redondear(alto / 2.0 - cy / 2.0));
  const int inicioTexto = d.icono.x() + cx + 6;
  d.texto = QRect(inicioTexto, redondear(alto / 2.0 - altoTexto / 2.0), std::max(0, ancho - inicioTexto), altoTexto);
  return d;
}

long TraducirColor(long color) {
  // With the top bit clear the value is a plain colour, and anything set above its 24 bits makes
  // it unreadable.
  if ((color & 0x80000000L) == 0) return (color & ~0xFFFFFFL) == 0 ? color : -1;
  for (const ColorSistema& s : kColoresSistema) {
    // Only the low byte selects the entry: 0x8000000F is index 15, the button face.
    if (s.indice != (color & 0xFF)) continue;
    const QColor c = QApplication::palette().color(s.rol);
    return c.red() | (c.green() << 8) | (c.blue() << 16);
  }
  return -1;
}

int cImageButton::Init(int Width, int Height) {
  tamano_ = QSize(Width, Height);
  imagenes_.clear();
  // The list was just emptied, so the answer is 0; pictures enter it in Implement.
  return static_cast<int>(imagenes_.size());
}

// The icons live in the updater's library; a program linking it statically
// registers them before the first is read.
static void registrarIconos() {
  // The static initialiser runs once however many objects are made. Q_INIT_RESOURCE can't be used
  // inside a namespace, which is why this function stands outside the unnamed one.
  static const bool hecho = [] {
    Q_INIT_RESOURCE(Updater);
    return true;
  }();
  (void)hecho;
}

cImageButton::cImageButton() { registrarIconos(); }

QImage cImageButton::cargar(const QString& nombre, bool desdeRecurso, QSize tamano) const {
  QString ruta = nombre;
  if (desdeRecurso) {
    ruta = QStringLiteral(":/ICONOX/") + nombre;
    // A resource may be named without its extension: a name not found as given is tried again with
    // ".png".
    if (!QFileInfo::exists(ruta)) ruta += QStringLiteral(".png");
  }
  if (!QFileInfo(ruta).isFile()) return {};
  QImageReader lector(ruta);
  // The reader scales to exactly this size without keeping the proportions. A failed read yields a
  // null image, which callers test for.
  lector.setScaledSize(tamano);
  return lector.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Within this body Normal, Hover and the others are the parameters, which hide the enumerators of
// Estado.
bool cImageButton::Implement(QWidget* hButton, const QString& Normal, const QString& Hover, const QString& Pressed,
                             const QString& Disabled, const QString& Focused, int /*imgAlign*/, int LeftMargin,
                             int TopMargin, int RightMargin, int BottomMargin, bool FromRes) {
  imagenes_.clear();
  const QImage normal = cargar(Normal, FromRes, tamano_);
  const QString otros[] = {Hover, Pressed, Disabled, Focused};
  const bool porEstado = std::any_of(std::begin(otros), std::end(otros), [](const QString& s) { return !s.isEmpty(); });
  // Each slot starts as the normal picture, so a state without an icon of its own already has its
  // replacement. Without any state icon there is one slot.
  for (int i = 0; i < (porEstado ? 5 : 1); ++i) imagenes_ << normal;
  if (porEstado) {
    for (int i = 0; i < 4; ++i) {
      if (otros[i].isEmpty()) continue;
      // A state whose icon does not load keeps the normal picture.
      const QImage propio = cargar(otros[i], FromRes, tamano_);
      // otros starts at hover while slot 0 is the normal picture, hence the shift by one.
      if (!propio.isNull()) imagenes_[i + 1] = propio;
    }
  }

  auto* boton = qobject_cast<QAbstractButton*>(hButton);
  // A null widget also lands here; dibujarFallback returns at once for it.
  if (!boton) {
    dibujarFallback(hButton, normal);
    return false;
  }
  QIcon icono;
  for (int i = 0; i < imagenes_.size(); ++i) {
    if (imagenes_[i].isNull()) continue;
    const QPixmap p = QPixmap::fromImage(imagenes_[i]);
    if (porEstado) icono.addPixmap(p, kModos[i].modo, kModos[i].estado);
    else icono.addPixmap(p);
  }
  boton->setIcon(icono);
  boton->setIconSize(tamano_);
  boton->setContentsMargins(LeftMargin, TopMargin, RightMargin, BottomMargin);
  return true;
}

void cImageButton::dibujarFallback(QWidget* boton, const QImage& icono) {
  if (!boton) return;
  // The caption is read as a property, so any widget class that has "text" works and one without
  // it gives an empty caption. It is cut to 99 characters and at the first null character.
  QString texto = boton->property("text").toString().left(99);
  const int fin = texto.indexOf(QChar(0));
  if (fin >= 0) texto.truncate(fin);
  const QSize area = boton->contentsRect().size();
  bitmap_ = QImage(area, QImage::Format_ARGB32_Premultiplied);
  bitmap_.fill(boton->palette().color(QPalette::Button));
  QPainter p(&bitmap_);
  p.setFont(boton->font());
  // The caption is measured with the font set just above, the one it is drawn with; measuring
  // earlier would misplace it.
  const QRect medida = p.fontMetrics().boundingRect(QRect(0, 0, area.width(), area.height()), 0, texto);
  const DisposicionBoton d = DisponerIconoYTexto(area.width(), area.height(), tamano_.width(), tamano_.height(),
                                                texto.isEmpty() ? 0 : medida.width(), medida.height());
  if (!icono.isNull()) p.drawImage(d.icono, icono);
  p.setPen(boton->palette().color(QPalette::ButtonText));
  p.drawText(d.texto, Qt::AlignLeft | Qt::AlignTop, texto);
  p.end();
  // Just a QLabel shows the result. For other widgets the picture is available through Bitmap().
  if (auto* etiqueta = qobject_cast<QLabel*>(boton)) etiqueta->setPixmap(QPixmap::fromImage(bitmap_));
}

bool cImageButton::DrawBitmapDC(const QString& sIconPath, QImage& lHdc, int x, int Y, int lWidth, int lHeight,
                                long lBackColorImage) {
  // Cleared first, so after a failed call Bitmap() is null and not an older picture.
  bitmap_ = QImage();
  const QImage icono = cargar(sIconPath, false, QSize(lWidth, lHeight));
  if (icono.isNull()) return false;
  bitmap_ = QImage(lWidth, lHeight, QImage::Format_ARGB32_Premultiplied);
  // The background is opaque, so the icon's transparent parts take this colour before anything
  // reaches the target.
  bitmap_.fill(colorDe(TraducirColor(lBackColorImage)));
  QPainter p(&bitmap_);
  p.drawImage(0, 0, icono);
  p.end();
  QPainter destino(&lHdc);
  // Source mode replaces the target's pixels, alpha included, instead of blending with them.
  destino.setCompositionMode(QPainter::CompositionMode_Source);
  destino.drawImage(x, Y, bitmap_);
  return true;
}
