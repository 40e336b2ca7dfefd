#pragma once
// The program's own push button: it paints itself, can act as a two-state
// toggle, and keeps its settings under the 23 keys the stored window designs
// use. Its events are signals raised before the button acts on the values a
// slot (direct connection) leaves in the by-reference arguments.
#include <QFont>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>

class LienzoBoton;

// Colours are 0x00BBGGRR values, red in the low byte, as stored in the designs.
using ColorBGR = std::uint32_t;
QColor ColorDesdeBGR(ColorBGR c);
ColorBGR ColorABGR(const QColor& c);

// The named values a stored design keeps for one control.
using BolsaPropiedades = QMap<QString, QVariant>;

struct EventoRaton {
  int Button = 0;  // 1 left, 2 right, 4 middle
  int Shift = 0;   // 1 Shift, 2 Ctrl, 4 Alt
  float X = 0;
  float Y = 0;
};

class ZbtButton : public QWidget {
  Q_OBJECT
 public:
  explicit ZbtButton(QWidget* parent = nullptr);

  ColorBGR BackColor() const { return backColor_; }
  void setBackColor(ColorBGR c);
  ColorBGR BackOver() const { return backOver_; }
  void setBackOver(ColorBGR c);
  ColorBGR ForeColor() const { return foreColor_; }
  void setForeColor(ColorBGR c);
  ColorBGR ForeOver() const { return foreOver_; }
  void setForeOver(ColorBGR c);
  ColorBGR MaskColor() const { return maskColor_; }
  void setMaskColor(ColorBGR c);
  int ButtonType() const { return buttonType_; }
  void setButtonType(int t);
  QString Caption() const { return caption_; }
  void setCaption(const QString& texto);
  bool Enabled() const { return enabled_; }
  void setEnabledButton(bool v);
  int ColorScheme() const { return colorScheme_; }
  void setColorScheme(int v);
  bool ShowFocusRect() const { return showFocusRect_; }
  void setShowFocusRect(bool v);
  int MousePointer() const { return mousePointer_; }
  void setMousePointer(int v);
  bool HandPointer() const { return handPointer_; }
  void setHandPointer(bool v);
  bool SoftBevel() const { return softBevel_; }
  void setSoftBevel(bool v);
  QPixmap PictureNormal() const { return pictureNormal_; }
  void setPictureNormal(const QPixmap& p);
  QPixmap PictureOver() const { return pictureOver_; }
  void setPictureOver(const QPixmap& p);
  int PicturePosition() const { return picturePosition_; }
  void setPicturePosition(int v);
  bool UseMaskColor() const { return useMaskColor_; }
  void setUseMaskColor(bool v);
  bool UseGreyscale() const { return useGreyscale_; }
  void setUseGreyscale(bool v);
  int SpecialEffect() const { return specialEffect_; }
  void setSpecialEffect(int v);
  bool CheckBoxBehaviour() const { return checkBox_; }
  void setCheckBoxBehaviour(bool v);
  bool value() const { return value_; }
  void setValue(bool v);
  static QString Version() { return QStringLiteral("2.0.6 B"); }

  // The control's font and its attributes; each change lays the caption out
  // again and draws the up look. The size reads back rounded, halves to even.
  void setFontButton(const QFont& f);
  bool FontBold() const { return font().bold(); }
  void setFontBold(bool v);
  bool FontItalic() const { return font().italic(); }
  void setFontItalic(bool v);
  bool FontUnderline() const { return font().underline(); }
  void setFontUnderline(bool v);
  int FontSize() const;
  void setFontSize(double puntos);
  QString FontName() const { return font().family(); }
  void setFontName(const QString& nombre);

  // For hosts that change several properties at once: nothing is drawn
  // between DisableRefresh and Refresh, which brings the drawing up to date.
  void DisableRefresh() { redrawEnabled_ = false; }
  void Refresh();

  // The host shows this button as its default button (its ambient property).
  bool DisplayAsDefault() const { return displayAsDefault_; }
  void setDisplayAsDefault(bool v);

  // The access key of a caption, lower case; empty when it has none.
  static QString TeclaAcceso(const QString& caption);
  QString AccessKey() const { return accessKey_; }

  // The stored design: every key written each time; a missing key takes its
  // default (a missing "BCOLO" the "BCOL" just read, "FCOLO" likewise).
  void WriteProperties(BolsaPropiedades& bolsa) const;
  void ReadProperties(const BolsaPropiedades& bolsa);

  // The state of the last drawing: 0 up, 2 down.
  int LastState() const { return lastState_; }
  bool IsOver() const { return isOver_; }

  // The persistent surface: the last drawing, which every repaint shows.
  const QImage& Superficie() const { return superficie_; }
  QRect InnerRect() const { return innerRect_; }
  QRect CaptionRect() const { return captionRect_; }
  QPoint PictureXY() const { return {pictureX_, pictureY_}; }

 signals:
  void Click();
  void MouseDown(EventoRaton& e);
  void MouseMove(EventoRaton& e);
  void MouseUp(EventoRaton& e);
  void KeyPress(int& KeyAscii);
  void KeyDown(int& KeyCode, int& Shift);
  void KeyUp(int& KeyCode, int& Shift);
  void MouseOver();
  void MouseOut();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  // The working palette, recomputed by SetColors.
  struct Paleta {
    ColorBGR Face = 0, Light = 0, Highlight = 0, Shadow = 0, DarkShadow = 0;
    ColorBGR Text = 0, TextOver = 0, HoverBorder = 0, HoverFill = 0, Mask = 0, Accent = 0;
  };
  void DrawButton(int estado, bool forzado);
  void DibujarArriba(LienzoBoton& l);
  void DibujarAbajo(LienzoBoton& l);
  void DibujarDeshabilitado(LienzoBoton& l);
  void Tipo4Arriba(LienzoBoton& l, int modoCaption);
  void GradienteTipo3(LienzoBoton& l, ColorBGR base, bool haciaArriba);
  void GradienteTipo14(LienzoBoton& l);
  void CaptionTipo14(LienzoBoton& l, int modo);
  void DrawCaption(int modo);
  void DrawCaptionEffect(const QRect& r);
  void DrawFocusFrame();
  void DrawPicture(int modo);
  void DrawPictureEffect(int desplazamiento, const QImage& picture);
  void PintarImagen(const QImage& picture, int x, int y, qint64 solido, bool soloOscuros, bool grises, bool mezcla);
  void SetColors();
  void CalcLayout();
  void PlacePicture();
  void MeasurePicture();
  void MakeRegion();
  void Redimensionar();
  void CaptureBackground();
  ColorBGR S(ColorBGR c, int n) const;
  ColorBGR SB(ColorBGR c, int n) const;
  QFont FuenteCaption() const;
  void ClickPorBoton();
  void SetAccessKeys();
  static EventoRaton eventoDe(QMouseEvent* e);

  ColorBGR backColor_ = 0;
  ColorBGR backOver_ = 0;
  ColorBGR foreColor_ = 0;
  ColorBGR foreOver_ = 0;
  ColorBGR maskColor_ = 0xC0C0C0;
  int buttonType_ = 2;
  QString caption_;
  bool enabled_ = true;
  int colorScheme_ = 1;
  bool showFocusRect_ = true;
  int mousePointer_ = 0;
  bool handPointer_ = false;
  bool softBevel_ = false;
  QPixmap pictureNormal_;
  QPixmap pictureOver_;
  int picturePosition_ = 0;
  bool useMaskColor_ = true;
  bool useGreyscale_ = false;
  int specialEffect_ = 0;
  bool checkBox_ = false;
  bool value_ = false;

  QString accessKey_;
  int accessKeyId_ = 0;
  int lastButton_ = 0;
  int lastKeyCode_ = 0;
  int lastState_ = 0;
  QString lastCaption_;
  bool isOver_ = false;
  bool hasFocus_ = false;
  bool displayAsDefault_ = false;
  bool redrawEnabled_ = true;
  bool inCapture_ = false;
  bool leyendo_ = false;
  bool negritaTemporal_ = false;

  Paleta pal_;
  QImage superficie_;
  QImage fondo_;  // the parent's pixels under a see-through button
  int clientW_ = 0, clientH_ = 0;
  QRect innerRect_;
  QRect captionRect_, pressedCaptionRect_;
  int captionW_ = 0, captionH_ = 0;
  int pictureX_ = 0, pictureY_ = 0, pictureW_ = 0, pictureH_ = 0;
  int captionMode_ = 0;
  ColorBGR colorTexto_ = 0;  // the text colour last set on the surface
};
