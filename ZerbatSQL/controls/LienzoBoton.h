#pragma once
// The drawing surface of the image button: an image of the client area and
// the few strokes the looks are made of, each painting exact pixels (no
// antialiasing), with the rectangle and line conventions the looks are
// written in: right and bottom edges exclusive, a line's end point unpainted.
// The image is a 32-bit one (the button's surface); boxes and level or
// upright lines are laid as whole runs of a row or column.
#include <QImage>
#include <QRect>
#include <QString>
#include <QFont>

#include "ZerbatSQL/controls/ColoresBoton.h"

class LienzoBoton {
 public:
  explicit LienzoBoton(QImage& imagen) : img_(imagen) {}

  int Ancho() const { return img_.width(); }
  int Alto() const { return img_.height(); }

  // Filled, or a one-pixel border just inside the rectangle.
  void Caja(int x, int y, int ancho, int alto, ColorBGR color, bool soloMarco = false);
  // From (x1, y1) towards (x2, y2), the end point left unpainted.
  void Linea(int x1, int y1, int x2, int y2, ColorBGR color);
  void Pixel(int x, int y, ColorBGR color);
  // The four pixels one in from the corners.
  void Esquinas(ColorBGR color);
  // A raised ring through (i, i) and (W-1-i, H-1-i), i = 1 when hundido: top row
  // and left column in claro1, right column and bottom row in oscuro1; the ring
  // one pixel further in likewise in claro2, oscuro2 unless soloExterior.
  void Bisel(ColorBGR claro1, ColorBGR oscuro1, ColorBGR claro2, ColorBGR oscuro2, bool hundido, bool soloExterior);
  // An ellipse in the box with a two-pixel outline.
  void Elipse(int x, int y, int ancho, int alto, ColorBGR pluma, ColorBGR relleno);
  // The dotted focus rectangle, inverting the pixels it passes over.
  void MarcoFoco(const QRect& r, ColorBGR texto);
  // Centred, broken at words, "&" marking the underlined letter; no background.
  void Texto(const QRect& r, const QString& texto, const QFont& fuente, ColorBGR color);
  void Copiar(const QImage& fuente);

 private:
  bool dentro(int x, int y) const { return x >= 0 && y >= 0 && x < img_.width() && y < img_.height(); }
  QRgb* Fila(int y);
  // Row y from x1 to x2, column x from y1 to y2, both ends painted, clipped.
  void Tramo(int y, int x1, int x2, QRgb c);
  void Columna(int x, int y1, int y2, QRgb c);
  void Punto(int x, int y, QRgb c);
  QImage& img_;
};

// Text flags shared by measuring and drawing, so both break the caption alike.
int BanderasTextoBoton();

// How one picture is laid over the surface.
struct ModoImagen {
  bool UsarMascara = true;   // pixels of the mask colour stay transparent
  ColorBGR Mascara = 0xC0C0C0;
  qint64 Solido = -1;        // -1: the picture's own colours; else every opaque pixel in this colour
  bool SoloOscuros = false;  // with Solido: only pixels whose R + G + B is at most 384
  bool Grises = false;
  bool Mezcla = false;       // faded: two parts picture, one part surface
};

// Lays picture (already flattened over the mask colour) onto destino at (x, y),
// ancho x alto pixels.
void DrawMaskedPicture(QImage& destino, int x, int y, int ancho, int alto, const QImage& picture,
                       const ModoImagen& modo);
// The picture as opaque pixels: transparent parts take the mask colour, as an icon would.
QImage AplanarImagen(const QImage& picture, ColorBGR mascara);
