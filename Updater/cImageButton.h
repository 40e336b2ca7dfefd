#pragma once
// Icons on buttons. Implement gives a button one picture per state through
// the modes of a QIcon; a widget that takes no icon gets a picture drawn of
// the icon and its caption instead. DrawBitmapDC draws an icon file onto any
// picture on a background colour. The object keeps the last picture it drew.
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

// Where the fallback picture puts the icon and the caption: the icon centred
// with the caption beside it (6 pixels apart), halves rounded to even.
struct DisposicionBoton {
  QPoint icono;
  QRect texto;
};
DisposicionBoton DisponerIconoYTexto(int ancho, int alto, int cx, int cy, int anchoTexto, int altoTexto);

// A colour as the original passed it: 0x00BBGGRR, or 0x800000nn for the
// desktop's colour nn (15 the button face, 24 the tool-tip background...),
// read from the application's palette. A colour it cannot read is -1.
long TraducirColor(long color);

class cImageButton {
 public:
  // The states in the order of the icon list: 0 normal, 1 hover, 2 pressed, 3 disabled, 4 focused.
  enum Estado { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3, Focused = 4 };

  // Makes the carried icons (":/ICONOX/...") readable.
  cImageButton();

  // Sets the size every icon of Implement is loaded at; answers the list's slots (none yet).
  int Init(int Width, int Height);

  // With FromRes the names are icons the updater carries (":/ICONOX/<name>"),
  // else icon files. True when the button took the icons (any button does);
  // False when the widget takes none and got the fallback picture.
  bool Implement(QWidget* hButton, const QString& Normal, const QString& Hover = {}, const QString& Pressed = {},
                 const QString& Disabled = {}, const QString& Focused = {}, int imgAlign = 0, int LeftMargin = 0,
                 int TopMargin = 0, int RightMargin = 0, int BottomMargin = 0, bool FromRes = false);

  // Draws the icon file at lWidth x lHeight on lBackColorImage onto lHdc at
  // x, Y. False, and lHdc untouched, when the path names no loadable picture.
  bool DrawBitmapDC(const QString& sIconPath, QImage& lHdc, int x, int Y, int lWidth, int lHeight,
                    long lBackColorImage);

  // The icon list: one picture serving every state, or one per state.
  const QList<QImage>& Imagenes() const { return imagenes_; }
  // The last picture drawn by the fallback or by DrawBitmapDC.
  const QImage& Bitmap() const { return bitmap_; }

 private:
  QImage cargar(const QString& nombre, bool desdeRecurso, QSize tamano) const;
  void dibujarFallback(QWidget* boton, const QImage& icono);

  QSize tamano_{32, 32};
  QList<QImage> imagenes_;
  QImage bitmap_;
};
