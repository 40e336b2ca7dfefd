// How the image button paints itself: the working palette, the fourteen looks
// in their up, down and disabled forms, the caption and its effect copies,
// the layout of caption and picture, and the window region.
#include <QApplication>
#include <QFontMetrics>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "ZerbatSQL/controls/ColoresBoton.h"
#include "ZerbatSQL/controls/LienzoBoton.h"
#include "ZerbatSQL/controls/ZbtButton.h"

namespace {
// The high bit marks the value as a system colour number rather than a BGR colour: 15 becomes
// 0x8000000F.
ColorBGR Sistema(unsigned numero) { return TranslateColor(0x80000000u | numero); }

// Row i of a gradient that shifts by up to `total` steps over height h: the
// quotient in single precision, the product rounded to even.
int PasoGradiente(int total, int h, int i) {
  // With total 25 and h 20 the quotient is 1.25: row 10 gives 12.5, rounded to 12 and returned as
  // -12, and row 20 gives -25. The callers loop from 1 to h, so h is at least 1 here.
  const float cociente = static_cast<float>(total) / static_cast<float>(h);
  return -static_cast<int>(std::nearbyint(cociente * static_cast<float>(i)));
}

// True for an empty string as well, which is how a button without a caption gets its picture
// centred.
bool SoloBlancos(const QString& s) {
  return std::all_of(s.begin(), s.end(), [](QChar c) { return c == u' '; });
}
}  // namespace

ColorBGR ZbtButton::S(ColorBGR c, int n) const { return ShiftColor(c, n, false, softBevel_); }
// Differs from S in the third argument of ShiftColor; the type 3 look takes its shades from here,
// and SetColors passes the same flag for its accent.
ColorBGR ZbtButton::SB(ColorBGR c, int n) const { return ShiftColor(c, n, true, softBevel_); }

// Measuring in CalcLayout and drawing in DrawCaption both take the font from here, so the
// rectangle fits the text even while bold is forced.
QFont ZbtButton::FuenteCaption() const {
  QFont f = font();
  if (negritaTemporal_) f.setBold(true);
  return f;
}

// Rebuilds the palette from the scheme and the colour properties without drawing. The host's own
// back and fore colours count in scheme 2; scheme 3 is fixed, scheme 4 follows the parent, and any
// other number takes the system colours. It has to run again after a change to a colour, the type,
// the scheme or the bevel.
void ZbtButton::SetColors() {
  Paleta& p = pal_;
  auto derivados = [&] {
    // These shades are offsets from Face, so Face must be assigned before this is called.
    p.Shadow = S(p.Face, -64);
    p.Light = S(p.Face, 31);
    p.Highlight = S(p.Face, 47);
    p.DarkShadow = S(p.Face, -192);
  };
  switch (colorScheme_) {
    case 2:
      p.Face = TranslateColor(backColor_);
      p.Text = TranslateColor(foreColor_);
      p.TextOver = TranslateColor(foreOver_);
      derivados();
      p.HoverBorder = S(p.Face, -128);
      // The same as Face, because DrawButton already swaps the face for the hover colour in this
      // scheme.
      p.HoverFill = p.Face;
      break;
    case 3:
      // Values follow the field order of Paleta. The two closing zeros, Mask and Accent, are
      // filled in after the switch.
      p = {0xC0C0C0, 0xDFDFDF, 0xFFFFFF, 0x808080, 0x000000, 0x000000, 0x000000, 0x800000, 0xD1ADAD, 0, 0};
      break;
    case 4: {
      // A button without a parent falls back to the application's window colours.
      const QWidget* padre = parentWidget();
      const QPalette paleta = padre ? padre->palette() : QApplication::palette();
      p.Face = ColorABGR(paleta.color(padre ? padre->backgroundRole() : QPalette::Window));
      p.Text = p.TextOver = ColorABGR(paleta.color(padre ? padre->foregroundRole() : QPalette::WindowText));
      derivados();
      p.HoverBorder = Sistema(13);
      p.HoverFill = LightenColor(Sistema(13), 176);
      break;
    }
    default:
      p.Face = Sistema(15);
      p.Text = p.TextOver = Sistema(18);
      p.Shadow = Sistema(16);
      p.Light = Sistema(22);
      p.Highlight = Sistema(20);
      p.DarkShadow = Sistema(21);
      p.HoverBorder = Sistema(13);
      p.HoverFill = LightenColor(Sistema(13), 176);
      break;
  }
  p.Mask = TranslateColor(maskColor_);
  // Comes last because it derives from the Face chosen above. It also depends on the type, which
  // is why setButtonType recomputes the palette.
  p.Accent = ShiftColor(p.Face, 48, buttonType_ == 3, softBevel_);
}

// Paints only when the state or the caption changed, unless forced, and only
// while drawing is allowed and the button has a height.
void ZbtButton::DrawButton(int estado, bool forzado) {
  // A toggle that is on is drawn down whatever the caller asks, and 2 is also what lastState_
  // records.
  if (checkBox_ && value_) estado = 2;
  // The comparison sees only state and caption. A change of hover, focus, colour or picture must
  // be forced, or the old drawing stays. A call refused here leaves lastState_ as it was.
  if ((!forzado && caption_ == lastCaption_ && estado == lastState_) || clientH_ == 0 || clientW_ == 0 ||
      !redrawEnabled_)
    return;
  lastState_ = estado;
  lastCaption_ = caption_;
  // A new image is made only when the size has changed; otherwise the old one is painted over.
  if (superficie_.size() != QSize(clientW_, clientH_)) superficie_ = QImage(clientW_, clientH_, QImage::Format_RGB32);
  superficie_.fill(Qt::black);
  // A custom scheme draws the whole hover look from the hover face colour.
  const bool cambiarCara = isOver_ && colorScheme_ == 2;
  const ColorBGR guardada = backColor_;
  if (cambiarCara) {
    // SetColors reads backColor_, so the hover colour is put there for the length of this drawing
    // and every derived shade follows it. The saved value must be put back below, or the hover
    // colour would become the property.
    backColor_ = backOver_;
    SetColors();
  }
  LienzoBoton l(superficie_);
  l.Caja(0, 0, clientW_, clientH_, pal_.Face);
  // Being disabled wins over the requested state, though that state has already been recorded. The
  // picture comes after the look, so it lies on top of face, caption and edges.
  if (!enabled_) {
    DibujarDeshabilitado(l);
    DrawPicture(2);
  } else if (estado == 0) {
    DibujarArriba(l);
    DrawPicture(0);
  } else if (estado == 2) {
    DibujarAbajo(l);
    DrawPicture(1);
  }
  if (cambiarCara) {
    // Restores both the property and the palette, so code outside the drawing sees the normal
    // colours.
    backColor_ = guardada;
    SetColors();
  }
  // Only schedules the copy to the window; the click paths call repaint when the change must show
  // at once.
  update();
}

// Draws the raised look of each type over the plain face. U picks caption mode 0 or 1, that is the
// normal or the hover text colour. Fills and gradients go before the caption, or they would cover
// it; bevels, borders and the focus frame usually follow it and stay whole where a long caption
// reaches the edge.
void ZbtButton::DibujarArriba(LienzoBoton& l) {
  const Paleta& p = pal_;
  const int W = clientW_, H = clientH_, U = isOver_ ? 1 : 0;
  switch (buttonType_) {
    case 1:
      DrawCaption(U);
      l.Bisel(p.Highlight, p.Shadow, p.Highlight, p.Shadow, true, false);
      l.Caja(0, 0, W, H, p.DarkShadow, true);
      DrawFocusFrame();
      break;
    case 2:
      DrawCaption(U);
      // Focus alone does not select the framed look; being the host's default does.
      if (showFocusRect_ && displayAsDefault_) {
        l.Bisel(p.Highlight, p.DarkShadow, p.Light, p.Shadow, true, false);
        DrawFocusFrame();
        l.Caja(0, 0, W, H, p.DarkShadow, true);
      } else {
        l.Bisel(p.Highlight, p.DarkShadow, p.Light, p.Shadow, false, false);
      }
      break;
    case 3: {
      const ColorBGR A = p.Accent;
      GradienteTipo3(l, A, false);
      // Replaces the plain face with shades of the accent colour.
      DrawCaption(U);
      l.Caja(0, 0, W, H, 0x733C00, true);
      l.Esquinas(0x7B4D10);
      // Orange while hovered wins over blue while focused or default.
      auto trazos = [&](ColorBGR marco, ColorBGR abajo, ColorBGR arriba, ColorBGR arriba2, ColorBGR lados) {
        l.Caja(1, 2, W - 2, H - 4, marco, true);
        l.Linea(2, H - 2, W - 2, H - 2, abajo);
        l.Linea(2, 1, W - 2, 1, arriba);
        l.Linea(1, 2, W - 1, 2, arriba2);
        l.Linea(2, 3, 2, H - 3, lados);
        l.Linea(W - 3, 3, W - 3, H - 3, lados);
      };
      if (isOver_) {
        trazos(0x31B2FF, 0x0096E7, 0xCEF3FF, 0x8CDBFF, 0x6BCBFF);
      } else if (showFocusRect_ && (hasFocus_ || displayAsDefault_)) {
        trazos(0xE7AE8C, 0xEF826B, 0xFFE7CE, 0xF7D7BD, 0xF0D1B5);
      } else {
        // Without hover or focus the edges are shades of the accent: darker at the bottom and
        // right (-48 to -24), lighter at the top (16 and 10), which makes the button look lit from
        // above.
        l.Linea(2, H - 2, W - 2, H - 2, SB(A, -48));
        l.Linea(1, H - 3, W - 2, H - 3, SB(A, -32));
        l.Linea(W - 2, 2, W - 2, H - 2, SB(A, -36));
        l.Linea(W - 3, 3, W - 3, H - 3, SB(A, -24));
        l.Linea(2, 1, W - 2, 1, SB(A, 16));
        l.Linea(1, 2, W - 2, 2, SB(A, 10));
        l.Linea(1, 2, 1, H - 2, SB(A, -5));
        l.Linea(2, 3, 2, H - 3, SB(A, -10));
      }
      break;
    }
    case 4:
      Tipo4Arriba(l, U);
      break;
    case 5:
      l.Caja(1, 1, W - 1, H - 1, S(p.Face, 12));
      DrawCaption(U);
      l.Caja(1, 1, W - 1, H - 1, p.Highlight, true);
      l.Caja(0, 0, W - 1, H - 1, S(p.Shadow, -26), true);
      l.Pixel(1, H - 2, S(p.Shadow, 26));
      l.Pixel(W - 2, 1, S(p.Shadow, 26));
      // This look shows the focus as a frame around the caption.
      if (hasFocus_ && showFocusRect_)
        l.Caja(captionRect_.left() - 2, captionRect_.top() - 1, captionW_ + 4, captionH_ + 2, 0xCC9999, true);
      break;
    case 6:
      DrawCaption(U);
      l.Bisel(S(p.Light, 8), p.Shadow, S(p.Light, 8), p.Shadow, false, false);
      DrawFocusFrame();
      break;
    case 7:
      DrawCaption(U);
      l.Bisel(p.Highlight, p.Shadow, 0, 0, false, true);
      DrawFocusFrame();
      break;
    case 8:
      DrawCaption(U);
      // Flat until the pointer is over it.
      if (isOver_) l.Bisel(p.Highlight, p.Shadow, 0, 0, false, true);
      DrawFocusFrame();
      break;
    case 9:
      // The hover fill goes under the caption and its border over it.
      if (isOver_) l.Caja(1, 1, W, H, p.HoverFill);
      DrawCaption(U);
      if (isOver_) l.Caja(0, 0, W, H, p.HoverBorder, true);
      DrawFocusFrame();
      break;
    case 10:
      break;  // the caption shows only over a background picture
    case 11:
      // The captured parent pixels cover the face, which gives the see-through look. With no
      // capture the face stays visible.
      if (!fondo_.isNull()) l.Copiar(fondo_);
      DrawCaption(U);
      DrawFocusFrame();
      break;
    case 12:
      DrawCaption(U);
      if (isOver_) l.Bisel(p.Highlight, p.DarkShadow, p.Light, p.Shadow, false, false);
      DrawFocusFrame();
      break;
    case 13:
      // Only the first colour changes on hover; otherwise both are the face colour and no edge
      // shows. MakeRegion cuts the window to the same oval.
      l.Elipse(0, 0, W, H, isOver_ ? p.Shadow : p.Face, p.Face);
      DrawCaption(U);
      break;
    case 14:
      // Hover replaces the gradient with one flat light colour.
      if (isOver_)
        l.Caja(0, 0, W, H, p.Light);
      else
        GradienteTipo14(l);
      CaptionTipo14(l, U);
      l.Caja(0, 0, W, H, S(p.Shadow, -50), true);
      l.Caja(1, 1, W - 2, H - 2, S(p.Face, -9), true);
      l.Caja(2, 2, W - 4, 2, p.Highlight);
      l.Caja(2, 4, 2, H - 6, p.Highlight);
      DrawFocusFrame();
      break;
    default:
      break;
  }
}

// Mirrors the raised looks: where a bevel is used, its light and dark colours change places, so
// the button seems sunk. Caption mode 2 moves the text one pixel right and down.
void ZbtButton::DibujarAbajo(LienzoBoton& l) {
  const Paleta& p = pal_;
  const int W = clientW_, H = clientH_;
  switch (buttonType_) {
    case 1:
      DrawCaption(2);
      l.Bisel(p.Shadow, p.Highlight, p.Shadow, p.Highlight, true, false);
      l.Caja(0, 0, W, H, p.DarkShadow, true);
      DrawFocusFrame();
      break;
    case 2:
      DrawCaption(2);
      if (showFocusRect_ && displayAsDefault_) {
        l.Caja(0, 0, W, H, p.DarkShadow, true);
        l.Caja(1, 1, W - 2, H - 2, p.Shadow, true);
        DrawFocusFrame();
      } else {
        l.Bisel(p.DarkShadow, p.Highlight, p.Shadow, p.Light, false, false);
      }
      break;
    case 3: {
      // The pressed face starts from an accent 32 steps darker, and its gradient runs from the
      // bottom up. The top and left edges are now the dark ones and the bottom is light, the
      // reverse of the raised look.
      const ColorBGR A = p.Accent, B = SB(A, -32);
      GradienteTipo3(l, B, true);
      DrawCaption(2);
      l.Caja(0, 0, W, H, 0x733C00, true);
      l.Esquinas(0x7B4D10);
      l.Linea(2, H - 2, W - 2, H - 2, SB(B, 16));
      l.Linea(1, H - 3, W - 2, H - 3, SB(B, 10));
      l.Linea(W - 2, 2, W - 2, H - 2, SB(B, 5));
      l.Linea(W - 3, 3, W - 3, H - 3, A);
      l.Linea(2, 1, W - 2, 1, SB(B, -32));
      l.Linea(1, 2, W - 2, 2, SB(B, -24));
      l.Linea(1, 2, 1, H - 2, SB(B, -32));
      l.Linea(2, 2, 2, H - 2, SB(B, -22));
      break;
    }
    case 4: {
      const ColorBGR Sh = p.Shadow;
      l.Caja(1, 1, W - 2, H - 2, S(Sh, -16));
      // The caption's effect copies take the pressed face as their base for this one drawing.
      pal_.Accent = S(Sh, -16);
      DrawCaption(2);
      // Gives back what SetColors computes for this type, Face shifted by 48 with the third
      // argument false. Without it the pressed base would remain in later caption effects.
      pal_.Accent = S(p.Face, 48);
      l.Caja(0, 0, W, H, p.DarkShadow, true);
      l.Caja(1, 1, W - 2, H - 2, S(Sh, -64), true);
      l.Caja(2, 2, W - 4, H - 4, S(Sh, -32), true);
      l.Pixel(2, 2, S(Sh, -64));
      l.Pixel(3, 3, S(Sh, -32));
      l.Esquinas(p.DarkShadow);
      l.Linea(W - 3, 1, W - 3, H - 3, Sh);
      l.Linea(1, H - 3, W - 2, H - 3, Sh);
      l.Pixel(W - 4, H - 4, Sh);
      l.Linea(W - 2, 3, W - 2, H - 2, S(Sh, -16));
      l.Linea(3, H - 2, W - 2, H - 2, S(Sh, -16));
      l.Linea(W - 2, H - 3, W - 4, H - 1, S(Sh, -32));
      l.Pixel(2, H - 2, S(Sh, -32));
      l.Pixel(W - 2, 2, S(Sh, -32));
      break;
    }
    case 5:
      l.Caja(1, 1, W - 2, H - 2, S(p.Shadow, 16));
      l.Caja(0, 0, W - 1, H - 1, S(p.Shadow, -26), true);
      l.Linea(W - 1, 1, W - 1, H, p.Highlight);
      l.Linea(1, H - 1, W - 1, H - 1, p.Highlight);
      // Drawn once, in place, without effect copies; the mode of the last caption stays.
      l.Texto(captionRect_, caption_, FuenteCaption(), p.TextOver);
      // This text bypasses DrawCaption, so its colour is recorded here by hand.
      colorTexto_ = p.TextOver;
      if (hasFocus_ && showFocusRect_)
        l.Caja(captionRect_.left() - 2, captionRect_.top() - 1, captionW_ + 4, captionH_ + 2, 0xCC9999, true);
      break;
    case 6:
      DrawCaption(2);
      l.Bisel(p.Shadow, S(p.Light, 8), p.Shadow, S(p.Light, 8), false, false);
      DrawFocusFrame();
      break;
    case 7:
    case 8:
      DrawCaption(2);
      l.Bisel(p.Shadow, p.Highlight, 0, 0, false, true);
      DrawFocusFrame();
      break;
    case 9:
      // Scheme 2 darkens its hover fill by 32 steps. The others derive the pressed fill from the
      // border colour with 128, against the 176 that the system and parent schemes use for the
      // hover fill.
      if (isOver_) l.Caja(0, 0, W, H, colorScheme_ == 2 ? S(p.HoverFill, -32) : LightenColor(p.HoverBorder, 128));
      DrawCaption(2);
      l.Caja(0, 0, W, H, p.HoverBorder, true);
      DrawFocusFrame();
      break;
    case 10:
      break;
    case 11:
      if (!fondo_.isNull()) l.Copiar(fondo_);
      DrawCaption(2);
      DrawFocusFrame();
      break;
    case 12:
      DrawCaption(2);
      l.Bisel(p.DarkShadow, p.Highlight, p.Shadow, p.Light, false, false);
      DrawFocusFrame();
      break;
    case 13:
      l.Elipse(0, 0, W, H, p.DarkShadow, S(p.Face, -32));
      DrawCaption(2);
      break;
    case 14:
      l.Caja(1, 1, W, H, S(p.Face, -9));
      l.Caja(0, 0, W, H, S(p.Shadow, -48), true);
      l.Linea(2, H - 2, W - 2, H - 2, p.Highlight);
      l.Linea(W - 2, 2, W - 2, H - 1, p.Highlight);
      // Mode 7 keeps the light text in its normal place over a dark copy one pixel off, so this
      // caption does not move when pressed.
      DrawCaption(7);
      DrawFocusFrame();
      break;
    default:
      break;
  }
}

// Greyed looks: the focus frame is left out, and the caption modes used here, 3 to 6, draw no
// effect copies. Modes 3 and 6 are etched with a light copy one pixel off, while 4 and 5 are a
// single text in a muted colour.
void ZbtButton::DibujarDeshabilitado(LienzoBoton& l) {
  const Paleta& p = pal_;
  const int W = clientW_, H = clientH_;
  switch (buttonType_) {
    case 1:
      DrawCaption(3);
      l.Bisel(p.Highlight, p.Shadow, p.Highlight, p.Shadow, true, false);
      l.Caja(0, 0, W, H, p.DarkShadow, true);
      break;
    case 2:
      DrawCaption(3);
      l.Bisel(p.Highlight, p.DarkShadow, p.Light, p.Shadow, false, false);
      break;
    case 3: {
      const ColorBGR A = p.Accent;
      // One flat shade of the accent takes the place of the gradient.
      l.Caja(0, 0, W, H, SB(A, -24));
      DrawCaption(5);
      l.Caja(0, 0, W, H, SB(A, -84), true);
      l.Esquinas(SB(A, -72));
      break;
    }
    case 4:
      Tipo4Arriba(l, 3);  // the up look with the etched caption
      break;
    case 5:
      DrawCaption(4);
      l.Caja(0, 0, W, H, p.Shadow, true);
      break;
    case 6:
      DrawCaption(4);
      l.Bisel(S(p.Light, 8), p.Shadow, S(p.Light, 8), p.Shadow, false, false);
      break;
    case 7:
      DrawCaption(3);
      l.Bisel(p.Highlight, p.Shadow, 0, 0, false, true);
      break;
    case 8:
    case 12:
    case 13:  // a disabled oval shows only the face inside its region
      DrawCaption(3);
      break;
    case 9:
      DrawCaption(4);
      break;
    case 10:
      break;
    case 11:
      if (!fondo_.isNull()) l.Copiar(fondo_);
      DrawCaption(3);
      break;
    case 14:
      // The gradient appears even under the pointer, since hover is not looked at here.
      GradienteTipo14(l);
      l.Caja(0, 0, W, H, S(p.Shadow, -50), true);
      l.Caja(1, 1, W - 2, H - 2, S(p.Face, -9), true);
      l.Caja(2, 2, W - 4, 2, p.Highlight);
      l.Caja(2, 4, 2, H - 6, p.Highlight);
      DrawCaption(6);
      break;
    default:
      break;
  }
}

// The rounded light look; soft inner edges and a short diagonal at the top left.
void ZbtButton::Tipo4Arriba(LienzoBoton& l, int modoCaption) {
  const Paleta& p = pal_;
  const int W = clientW_, H = clientH_;
  // Filled before the caption; the outline and edge lines below are then laid over both. The
  // caller passes caption mode 0 or 1 for the raised look and 3 for the disabled one.
  l.Caja(1, 1, W - 2, H - 2, p.Light);
  DrawCaption(modoCaption);
  l.Caja(0, 0, W, H, p.DarkShadow, true);
  l.Esquinas(p.DarkShadow);
  l.Linea(1, 2, 2, 0, p.Face);
  l.Linea(3, 2, W - 3, 2, p.Highlight);
  l.Linea(2, 2, 2, H - 3, p.Highlight);
  l.Pixel(3, 3, p.Highlight);
  l.Linea(W - 3, 1, W - 3, H - 3, p.Face);
  l.Linea(1, H - 3, W - 3, H - 3, p.Face);
  l.Pixel(W - 4, H - 4, p.Face);
  l.Linea(W - 2, 2, W - 2, H - 2, p.Shadow);
  l.Linea(2, H - 2, W - 2, H - 2, p.Shadow);
  l.Pixel(W - 3, H - 3, p.Shadow);
}

// One line per pixel row, darkening by up to 25 steps downwards (upwards when pressed).
void ZbtButton::GradienteTipo3(LienzoBoton& l, ColorBGR base, bool haciaArriba) {
  const int W = clientW_, H = clientH_;
  for (int i = 1; i <= H; ++i) {
    // Pressed, with H 20, i = 1 paints row 19 one step darker and i = 20 paints row 0 the full 25
    // steps darker.
    const int fila = haciaArriba ? H - i : i;
    l.Linea(0, fila, W, fila, SB(base, PasoGradiente(25, H, i)));
  }
}

void ZbtButton::GradienteTipo14(LienzoBoton& l) {
  const int W = clientW_, H = clientH_;
  // Starts from the highlight colour and darkens by up to 58 steps downwards. With H 29 the
  // quotient is 2, so row 10 is 20 steps darker.
  for (int i = 1; i <= H; ++i) l.Linea(0, i, W, i, S(pal_.Highlight, PasoGradiente(58, H, i)));
}

// The default button of this look has a bold caption, laid out for the bold
// font only while it is drawn.
void ZbtButton::CaptionTipo14(LienzoBoton&, int modo) {
  if (!displayAsDefault_) {
    DrawCaption(modo);
    return;
  }
  negritaTemporal_ = true;
  CalcLayout();
  DrawCaption(modo);
  // Must be cleared before the second CalcLayout, which brings back the normal rectangles. That
  // pass also repositions the picture, which DrawButton draws afterwards.
  negritaTemporal_ = false;
  CalcLayout();
}

// Draws the caption in one of eight ways, 0 to 7. Modes 0 to 2 add the effect copies first; 3, 6
// and 7 draw a copy in the pressed rectangle and then the real text over it in the normal one, so
// the order decides which colour ends up in front.
void ZbtButton::DrawCaption(int modo) {
  captionMode_ = modo;
  LienzoBoton l(superficie_);
  const Paleta& p = pal_;
  const QFont f = FuenteCaption();
  auto texto = [&](const QRect& r, ColorBGR c) {
    // Remembered for the default branch, which draws again in the last colour used.
    colorTexto_ = c;
    l.Texto(r, caption_, f, c);
  };
  switch (modo) {
    case 0:
      DrawCaptionEffect(captionRect_);
      texto(captionRect_, p.Text);
      break;
    case 1:
      DrawCaptionEffect(captionRect_);
      texto(captionRect_, p.TextOver);
      break;
    case 2:
      DrawCaptionEffect(pressedCaptionRect_);
      // Type 4 fills its pressed face from the shadow colour, so its caption turns light.
      texto(pressedCaptionRect_, buttonType_ == 4 ? p.Light : p.TextOver);
      break;
    case 3:
      texto(pressedCaptionRect_, p.Highlight);
      // Drawn second, so the dark text covers the light copy except for a one-pixel rim at the
      // lower right.
      texto(captionRect_, p.Shadow);
      break;
    case 4:
      texto(captionRect_, p.Shadow);
      break;
    case 5:
      texto(captionRect_, SB(p.Accent, -104));
      break;
    case 6:
      texto(pressedCaptionRect_, p.Highlight);
      texto(captionRect_, p.Face);
      break;
    case 7:
      texto(pressedCaptionRect_, S(p.Shadow, -50));
      texto(captionRect_, p.Highlight);
      break;
    default:
      texto(captionRect_, colorTexto_);
      break;
  }
}

// Copies of the caption one pixel off, drawn before it: embossed, engraved or shadowed.
void ZbtButton::DrawCaptionEffect(const QRect& r) {
  if (specialEffect_ <= 0) return;
  // Numbers above 3 behave like 3.
  const int efecto = std::min(specialEffect_, 3);
  // The copies are shades of the colour taken as lying behind the caption: the accent for types 3,
  // 4 and 14, the hover fill for a raised type 9 under the pointer, and the face otherwise.
  ColorBGR base = pal_.Face;
  if (buttonType_ == 3 || buttonType_ == 4 || buttonType_ == 14)
    base = pal_.Accent;
  else if (lastState_ == 0 && isOver_ && colorScheme_ != 2 && buttonType_ == 9)
    base = pal_.HoverFill;
  LienzoBoton l(superficie_);
  const QFont f = FuenteCaption();
  // Effect 1 puts a dark copy at the lower right and a light one at the upper left; effect 2 swaps
  // the two. Effect 3 keeps just the dark lower-right copy, as a shadow.
  l.Texto(r.translated(1, 1), caption_, f, efecto == 2 ? S(base, 40) : S(base, -40));
  if (efecto <= 2) l.Texto(r.translated(-1, -1), caption_, f, efecto == 1 ? S(base, 40) : S(base, -40));
}

void ZbtButton::DrawFocusFrame() {
  // Needs both the property and the real focus; being the host's default button is not enough.
  if (!showFocusRect_ || !hasFocus_) return;
  colorTexto_ = pal_.Text;
  LienzoBoton(superficie_).MarcoFoco(innerRect_, pal_.Text);
}

// Measures the caption, centres it together with the picture, then places the picture beside it.
// It depends on clientW_, clientH_, the measured picture size, the caption and its font, so it
// must run after a change to one of these and before the next drawing.
void ZbtButton::CalcLayout() {
  const int W = clientW_, H = clientH_, PW = pictureW_, PH = pictureH_;
  // The rectangle the caption is measured in leaves the picture's side free.
  int l = pressedCaptionRect_.left(), t = pressedCaptionRect_.top();
  int r = pressedCaptionRect_.left() + pressedCaptionRect_.width();
  switch (picturePosition_) {
    // The side left free is as wide as the picture. For W 100 and a picture 16 wide, the caption
    // is measured from 17 to 98, that is in 81 pixels.
    case 0: l = PW + 1, t = 1, r = W - 2; break;
    case 1: l = 1, t = 1, r = W - 2 - PW; break;
    case 2: l = 1, t = PH + 1, r = W - 2; break;
    case 3:
    case 4: l = 1, t = 1, r = W - 2; break;
    default: break;
  }
  // An empty caption keeps a size of zero, and PlacePicture then centres the picture by itself.
  int ancho = 0, alto = 0;
  if (!caption_.isEmpty()) {
    // The width is held at zero or more for a button narrower than its picture. The height is
    // practically unlimited, so the measured height is what the text needs, even if the button is
    // lower.
    const QRect medida = QFontMetrics(FuenteCaption())
                             .boundingRect(QRect(l, t, std::max(r - l, 0), 1 << 20), BanderasTextoBoton(), caption_);
    ancho = medida.width();
    alto = medida.height();
  }
  captionRect_ = QRect(l, t, ancho, alto);
  captionW_ = ancho;
  captionH_ = alto;
  const int derecha = l + ancho, abajo = t + alto;
  // Half the room left beyond the measured rectangle. With l 17 and a text 40 wide in W 100, dx is
  // (100 - 57) / 2 = 21, which puts the caption at 38 and a 16-wide picture at 18.
  int dx = (W - derecha) / 2, dy = (H - abajo) / 2;
  // The picture stands to the right here, so its width and the gap of 4 come off the free room.
  // With W 100, a picture 16 wide and a text 40 wide, dx is (100 - 41 - 16 - 4) / 2 = 19: caption
  // 20 to 60, picture 64 to 80, and 20 free on both sides.
  if (picturePosition_ == 1) dx = (W - derecha - PW - 4) / 2;
  if (picturePosition_ == 3) dy = (H - abajo - PH - 4) / 2;
  if (picturePosition_ >= 0 && picturePosition_ <= 4) captionRect_.translate(dx, dy);
  pressedCaptionRect_ = captionRect_.translated(1, 1);
  // Has to come last, because the picture is placed relative to the final caption rectangle.
  PlacePicture();
}

void ZbtButton::PlacePicture() {
  // With neither picture set, the old coordinates are left alone.
  if (pictureNormal_.isNull() && pictureOver_.isNull()) return;
  const int W = clientW_, H = clientH_, PW = pictureW_, PH = pictureH_;
  const QRect& c = captionRect_;
  // With no visible text, or in position 4, the picture takes the centre and the caption does not
  // push it aside.
  if (SoloBlancos(caption_) || picturePosition_ == 4) {
    pictureX_ = (W - PW) / 2;
    pictureY_ = (H - PH) / 2;
    return;
  }
  switch (picturePosition_) {
    // The gap to the caption is 4 pixels sideways and 2 above or below. Across the other axis the
    // picture is centred on the button, not on the caption.
    case 0: pictureX_ = c.left() - PW - 4, pictureY_ = (H - PH) / 2; break;
    case 1: pictureX_ = c.left() + c.width() + 4, pictureY_ = (H - PH) / 2; break;
    case 2: pictureX_ = (W - PW) / 2, pictureY_ = c.top() - PH - 2; break;
    case 3: pictureX_ = (W - PW) / 2, pictureY_ = c.top() + c.height() + 2; break;
    default: break;
  }
}

// The layout follows the normal picture; the hover picture is not measured. Zero sizes for a null
// picture leave the full width to the caption.
void ZbtButton::MeasurePicture() {
  pictureW_ = pictureNormal_.isNull() ? 0 : pictureNormal_.width();
  pictureH_ = pictureNormal_.isNull() ? 0 : pictureNormal_.height();
}

// Shapes the window by cutting pixels off the corners, so the parent shows there and clicks on
// them miss the button. Types 1 and 14 lose one pixel per corner, types 3 and 4 lose three, and
// type 5 loses one at the top right and one at the bottom left.
void ZbtButton::MakeRegion() {
  const int W = clientW_, H = clientH_;
  QRegion region(0, 0, W, H);
  auto quitar = [&](std::initializer_list<QPoint> puntos) {
    for (const QPoint& pt : puntos) region -= QRegion(pt.x(), pt.y(), 1, 1);
  };
  switch (buttonType_) {
    case 1:
    case 14: quitar({{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}}); break;
    case 5: quitar({{W - 1, 0}, {0, H - 1}}); break;
    case 3:
    case 4:
      quitar({{0, 0}, {1, 0}, {0, 1}, {W - 2, 0}, {W - 1, 0}, {W - 1, 1},
              {0, H - 1}, {1, H - 1}, {0, H - 2}, {W - 2, H - 1}, {W - 1, H - 1}, {W - 1, H - 2}});
      break;
    case 13: region = QRegion(0, 0, W, H, QRegion::Ellipse); break;
    // Keeps the full rectangle, which also removes the shape left by an earlier type.
    default: break;
  }
  setMask(region);
}

void ZbtButton::Redimensionar() {
  // While a background capture is running, sizes, layout and mask stay as they are and nothing is
  // drawn.
  if (inCapture_) return;
  clientW_ = width();
  clientH_ = height();
  // The inner rectangle carries the focus frame. For a 100 by 30 button, types 7 to 13 get 94 by
  // 24 at (3, 3), type 14 gets 90 by 20 at (6, 6), and the rest get 92 by 22 at (4, 4).
  QRect interior(0, 0, clientW_, clientH_);
  if (buttonType_ >= 7 && buttonType_ <= 13)
    interior.adjust(3, 3, -3, -3);
  else if (buttonType_ == 14)
    interior.adjust(6, 6, -4, -4);  // in by 5, then one pixel right and down
  else
    interior.adjust(4, 4, -4, -4);
  innerRect_ = interior;
  // Uses the client size stored above, and the drawing at the end uses the rectangles set here, so
  // this order must be kept.
  CalcLayout();
  MakeRegion();
  if (clientH_ != 0) DrawButton(0, true);
}
