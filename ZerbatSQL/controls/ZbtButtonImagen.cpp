// The image button's pictures, laid over the face with the mask colour made
// transparent, in grey, faded or as silhouettes; and the parent's pixels that
// a see-through button shows as its face.
#include <QPixmap>
#include <algorithm>

#include "ZerbatSQL/controls/LienzoBoton.h"
#include "ZerbatSQL/controls/ZbtButton.h"

void ZbtButton::PintarImagen(const QImage& picture, int x, int y, qint64 solido, bool soloOscuros, bool grises,
                             bool mezcla) {
  ModoImagen modo;
  modo.UsarMascara = useMaskColor_;
  modo.Mascara = pal_.Mask;
  modo.Solido = solido;
  modo.SoloOscuros = soloOscuros;
  modo.Grises = grises;
  modo.Mezcla = mezcla;
  DrawMaskedPicture(superficie_, x, y, pictureW_, pictureH_, picture, modo);
}

void ZbtButton::DrawPicture(int modo) {
  if (pictureNormal_.isNull()) return;
  // Transparent parts of a picture take the mask colour, as an icon drawn over it would.
  const QImage normal = AplanarImagen(pictureNormal_.toImage(), pal_.Mask);
  const QImage over = pictureOver_.isNull() ? QImage() : AplanarImagen(pictureOver_.toImage(), pal_.Mask);
  const int X = pictureX_, Y = pictureY_, tipo = buttonType_;
  if (modo == 0) {
    if (!isOver_) {
      DrawPictureEffect(0, normal);
      PintarImagen(normal, X, Y, -1, false, useGreyscale_, tipo == 9);
    } else if (tipo == 9) {
      // Hovered, the picture lifts one pixel up and left over its shadow.
      DrawPictureEffect(-1, normal);
      PintarImagen(normal, X + 1, Y + 1, pal_.Shadow, false, false, false);
      PintarImagen(normal, X - 1, Y - 1, -1, false, false, false);
    } else {
      const QImage& p = over.isNull() ? normal : over;
      DrawPictureEffect(0, p);
      PintarImagen(p, X, Y, -1, false, false, false);
    }
  } else if (modo == 1) {
    if (over.isNull() || tipo == 9) {
      const int d = (tipo == 5 || tipo == 9) ? 0 : 1;
      DrawPictureEffect(d, normal);
      PintarImagen(normal, X + d, Y + d, -1, false, false, false);
    } else {
      const int d = tipo == 5 ? 0 : 1;
      PintarImagen(over, X + d, Y + d, -1, false, false, false);
    }
  } else if (modo == 2) {
    if (tipo == 3) {
      PintarImagen(normal, X + 1, Y + 1, -1, false, true, false);
    } else if (tipo == 5 || tipo == 6 || tipo == 9) {
      PintarImagen(normal, X, Y, tipo == 9 ? S(pal_.Shadow, 13) : pal_.Shadow, true, false, false);
    } else {
      PintarImagen(normal, X + 1, Y + 1, pal_.Highlight, true, false, false);
      PintarImagen(normal, X, Y, pal_.Shadow, true, false, false);
    }
  }
  // Over a background picture the caption is drawn again, on top.
  if (picturePosition_ == 4) DrawCaption(captionMode_);
}

// Silhouettes of the picture one pixel off, for the caption's special effects.
void ZbtButton::DrawPictureEffect(int desplazamiento, const QImage& picture) {
  if (specialEffect_ <= 0) return;
  const int efecto = std::min(specialEffect_, 3);
  ColorBGR base = pal_.Face;
  if (buttonType_ == 3)
    base = pal_.Accent;
  else if (desplazamiento == -1 && colorScheme_ != 2)
    base = pal_.HoverFill;
  const int X = pictureX_ + desplazamiento, Y = pictureY_ + desplazamiento;
  PintarImagen(picture, X + 1, Y + 1, efecto == 2 ? S(base, 40) : S(base, -40), false, false, false);
  if (efecto <= 2) PintarImagen(picture, X - 1, Y - 1, efecto == 1 ? S(base, 40) : S(base, -40), false, false, false);
}

// Takes the parent's pixels under the button: the button is shrunk to no
// height so the parent paints what it covers, the area is grabbed, and the
// height comes back. Resizing is held off meanwhile.
void ZbtButton::CaptureBackground() {
  QWidget* padre = parentWidget();
  const int W = width(), H = height();
  if (!padre || W <= 0 || H <= 0) return;
  inCapture_ = true;
  const QRect lugar = geometry();
  resize(W, 0);
  QImage captura = padre->grab(lugar).toImage().convertToFormat(QImage::Format_RGB32);
  if (!captura.isNull() && captura.size() != QSize(W, H)) captura = captura.scaled(W, H);
  if (!captura.isNull()) fondo_ = captura;
  resize(W, H);
  inCapture_ = false;
}
