/*
 * Paints the strokes, text and pictures of a button straight into a 32-bit image. Shapes made of
 * rows, columns or points end in Tramo, Columna or Punto, which clip to the image and write its
 * memory, while ellipses, text and plain copies go through a QPainter opened for that call.
 * Pictures take two steps: AplanarImagen gives transparent parts the mask colour, then
 * DrawMaskedPicture skips that colour while laying the pixels. Later strokes cover earlier ones,
 * so the caller's drawing order decides the look.
 */
#include "ZerbatSQL/controls/LienzoBoton.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace {
// ColorBGR keeps red in its low byte, the reverse of QRgb: 0x0000FF becomes qRgb(255, 0, 0), with
// full alpha.
QRgb Rgb(ColorBGR c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Nearest integer of n / d (d > 0), halves to the even neighbour.
int RedondeoPar(int n, int d) {
  // Division truncates towards zero, so a negative remainder is shifted into 0..d-1 to make q the
  // floor before the tie test. For -3 / 2, q goes from -1 to -2 and r from -1 to 1; the tie stays
  // at the even -2.
  int q = n / d;
  int r = n % d;
  if (r < 0) {
    r += d;
    --q;
  }
  if (2 * r > d || (2 * r == d && (q & 1))) ++q;
  return q;
}
}  // namespace

int BanderasTextoBoton() { return Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic; }

// Whole rows and columns at a time, straight into the image's memory: the
// same pixels a stroke painted one by one, without asking the image for each.
QRgb* LienzoBoton::Fila(int y) { return reinterpret_cast<QRgb*>(img_.scanLine(y)); }

void LienzoBoton::Tramo(int y, int x1, int x2, QRgb c) {
  if (y < 0 || y >= img_.height()) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, img_.width() - 1);
  // x2 is itself painted, hence the + 1 for the exclusive end of std::fill; a run wholly outside
  // the image ends up with x1 > x2 and paints nothing.
  if (x1 <= x2) std::fill(Fila(y) + x1, Fila(y) + x2 + 1, c);
}

void LienzoBoton::Columna(int x, int y1, int y2, QRgb c) {
  if (x < 0 || x >= img_.width()) return;
  y1 = std::max(y1, 0);
  y2 = std::min(y2, img_.height() - 1);
  for (int y = y1; y <= y2; ++y) Fila(y)[x] = c;
}

void LienzoBoton::Caja(int x, int y, int ancho, int alto, ColorBGR color, bool soloMarco) {
  if (ancho <= 0 || alto <= 0) return;
  const int der = x + ancho - 1, abajo = y + alto - 1;
  const QRgb c = Rgb(color);
  if (!soloMarco) {
    for (int j = y; j <= abajo; ++j) Tramo(j, x, der, c);
    return;
  }
  Tramo(y, x, der, c);
  Tramo(abajo, x, der, c);
  Columna(x, y, abajo, c);
  Columna(der, y, abajo, c);
}

void LienzoBoton::Linea(int x1, int y1, int x2, int y2, ColorBGR color) {
  const int dx = x2 - x1, dy = y2 - y1;
  const int pasos = std::max(std::abs(dx), std::abs(dy));
  if (pasos == 0) return;
  const QRgb c = Rgb(color);
  // A level or upright line is one run, its end point left out.
  if (dy == 0) return Tramo(y1, dx > 0 ? x1 : x2 + 1, dx > 0 ? x2 - 1 : x1, c);
  // Backwards runs swap their ends yet still drop the end point: from y 9 to y 5 it paints rows 6
  // to 9.
  if (dx == 0) return Columna(x1, dy > 0 ? y1 : y2 + 1, dy > 0 ? y2 - 1 : y1, c);
  // The longer axis moves one pixel per step and the other is rounded. From (0, 0) to (4, 2) it
  // paints (0, 0), (1, 0), (2, 1) and (3, 2), the halves going to the even row.
  for (int k = 0; k < pasos; ++k) Punto(x1 + RedondeoPar(dx * k, pasos), y1 + RedondeoPar(dy * k, pasos), c);
}

void LienzoBoton::Pixel(int x, int y, ColorBGR color) { Punto(x, y, Rgb(color)); }

void LienzoBoton::Punto(int x, int y, QRgb c) {
  if (dentro(x, y)) Fila(y)[x] = c;
}

void LienzoBoton::Esquinas(ColorBGR color) {
  const int w = Ancho(), h = Alto();
  Pixel(1, 1, color);
  Pixel(1, h - 2, color);
  Pixel(w - 2, 1, color);
  Pixel(w - 2, h - 2, color);
}

void LienzoBoton::Bisel(ColorBGR claro1, ColorBGR oscuro1, ColorBGR claro2, ColorBGR oscuro2, bool hundido,
                        bool soloExterior) {
  auto anillo = [this](int i, ColorBGR claro, ColorBGR oscuro) {
    const int der = Ancho() - 1 - i, abajo = Alto() - 1 - i;
    if (der < i || abajo < i) return;
    Linea(i, i, der, i, claro);
    Linea(i, i, i, abajo, claro);
    // The dark sides come last and run one pixel further, to make up for the unpainted end point,
    // so they own the top right and bottom left corners as well as the bottom right.
    Linea(der, i, der, abajo + 1, oscuro);
    Linea(i, abajo, der + 1, abajo, oscuro);
  };
  const int i = hundido ? 1 : 0;
  anillo(i, claro1, oscuro1);
  if (!soloExterior) anillo(i + 1, claro2, oscuro2);
}

void LienzoBoton::Elipse(int x, int y, int ancho, int alto, ColorBGR pluma, ColorBGR relleno) {
  // The two-pixel pen straddles the path, so the ellipse is inset by one pixel on each side; a box
  // of two pixels or less leaves nothing to draw.
  if (ancho <= 2 || alto <= 2) return;
  QPainter p(&img_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor(Rgb(pluma)), 2));
  p.setBrush(QColor(Rgb(relleno)));
  p.drawEllipse(QRect(x + 1, y + 1, ancho - 2, alto - 2));
}

void LienzoBoton::MarcoFoco(const QRect& r, ColorBGR texto) {
  if (r.width() <= 0 || r.height() <= 0) return;
  // The pattern alternates the text colour with white, laid by exclusive or,
  // so a second pass would take it away again.
  const QRgb xorPar = Rgb(0xFFFFFF), xorImpar = Rgb(texto);
  int paso = 0;
  auto punto = [&](int x, int y) {
    // Exclusive or of two opaque pixels clears the alpha byte, so it is set again.
    if (dentro(x, y)) Fila(y)[x] = (Fila(y)[x] ^ (paso % 2 ? xorImpar : xorPar)) | 0xFF000000u;
    // The count advances for clipped pixels too, so a frame partly outside the image keeps its dot
    // pattern.
    ++paso;
  };
  const int izq = r.left(), arr = r.top(), der = r.left() + r.width() - 1, aba = r.top() + r.height() - 1;
  // Each side stops before the corner where the next begins. In a frame at least two pixels wide
  // and high, every border pixel is thus inverted just once.
  for (int x = izq; x < der; ++x) punto(x, arr);
  for (int y = arr; y < aba; ++y) punto(der, y);
  for (int x = der; x > izq; --x) punto(x, aba);
  for (int y = aba; y > arr; --y) punto(izq, y);
}

void LienzoBoton::Texto(const QRect& r, const QString& texto, const QFont& fuente, ColorBGR color) {
  if (texto.isEmpty()) return;
  QPainter p(&img_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setFont(fuente);
  p.setPen(QColor(Rgb(color)));
  // The measured rectangle may be narrower than a word; the text then overflows it, clipped by the button.
  p.drawText(QRect(r.left(), r.top(), std::max(r.width(), 1), std::max(r.height(), 1)),
             BanderasTextoBoton() | Qt::TextDontClip, texto);
}

void LienzoBoton::Copiar(const QImage& fuente) {
  // The painter's default mode blends, so transparent parts of the source leave the surface
  // showing.
  QPainter p(&img_);
  p.drawImage(0, 0, fuente);
}

QImage AplanarImagen(const QImage& picture, ColorBGR mascara) {
  QImage plano(picture.size(), QImage::Format_RGB32);
  plano.fill(Rgb(mascara));
  QPainter p(&plano);
  // Half-transparent pixels blend with the mask colour and so no longer equal it; a later masked
  // draw paints them.
  p.drawImage(0, 0, picture);
  return plano;
}

void DrawMaskedPicture(QImage& destino, int x, int y, int ancho, int alto, const QImage& picture,
                       const ModoImagen& modo) {
  if (ancho <= 0 || alto <= 0 || picture.isNull()) return;
  const QImage fuente = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb mascara = Rgb(modo.Mascara);
  // Outside the picture the surface's own pixels come back unchanged.
  const int altoUtil = std::min(alto, fuente.height()), anchoUtil = std::min(ancho, fuente.width());
  for (int j = 0; j < altoUtil; ++j) {
    const int dy = y + j;
    if (dy < 0 || dy >= destino.height()) continue;
    const QRgb* origen = reinterpret_cast<const QRgb*>(fuente.constScanLine(j));
    QRgb* fila = reinterpret_cast<QRgb*>(destino.scanLine(dy));
    for (int i = 0; i < anchoUtil; ++i) {
      const int dx = x + i;
      if (dx < 0 || dx >= destino.width()) continue;
      // Both sides of the mask comparison are made opaque, so only the colour decides.
      const QRgb s = origen[i] | 0xFF000000u;
      if (modo.UsarMascara && s == (mascara | 0xFF000000u)) continue;
      const int r = qRed(s), g = qGreen(s), b = qBlue(s);
      QRgb nuevo;
      // A solid colour overrides Grises and Mezcla, and Grises wins over Mezcla when both are set.
      if (modo.Solido < 0) {
        if (modo.Grises) {
          // round(round(R * 0.3) + G * 0.59 + B * 0.11), halves to even, in exact hundredths.
          const int gris = RedondeoPar(100 * RedondeoPar(3 * r, 10) + 59 * g + 11 * b, 100);
          nuevo = qRgb(gris, gris, gris);
        } else if (modo.Mezcla) {
          const QRgb d = fila[dx];
          // Integer division drops the fraction: a picture channel of 90 over a surface channel of
          // 30 gives (180 + 30) / 3 = 70.
          nuevo = qRgb((2 * r + qRed(d)) / 3, (2 * g + qGreen(d)) / 3, (2 * b + qBlue(d)) / 3);
        } else {
          nuevo = s;
        }
      } else {
        // The darkness test reads the picture's pixel, not the surface's; lighter ones leave the
        // surface as it was.
        if (modo.SoloOscuros && r + g + b > 384) continue;
        nuevo = Rgb(static_cast<ColorBGR>(modo.Solido));
      }
      fila[dx] = nuevo | 0xFF000000u;
    }
  }
}
