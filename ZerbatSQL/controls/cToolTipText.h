#pragma once
// A tool tip for one window, shown by the toolkit's own tool tips: after the
// cursor has rested over the window for DelayTime it shows TipText, under an
// optional title with its icon, in its own colours, for VisibleTime, as a
// balloon (rounded) or a plain rectangle.
//
// As with the platform's tip window this stands in for, Create registers the
// window and fixes style, centring and times; afterwards a property write
// reaches the live tip only where the tip accepts it (a title only with an
// icon and text, colours always, the text always). The properties outlive
// Destroy and the next Create applies them again.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "ZerbatSQL/controls/ZbtButton.h"

class cToolTipText : public QObject {
  Q_OBJECT
 public:
  explicit cToolTipText(QObject* parent = nullptr);
  ~cToolTipText() override;

  int Style() const { return style_; }  // 1 balloon; any other value a rectangle
  void setStyle(int v) { style_ = v; }
  bool Centered() const { return centered_; }  // centred below the window
  void setCentered(bool v) { centered_ = v; }
  // Builds the tip for that window, replacing any earlier one. Always False.
  bool Create(QWidget* ParentHwnd);
  int Icon() const { return icon_; }  // 0 none, 1 information, 2 warning, 3 error
  void setIcon(int v);
  ColorBGR ForeColor() const { return foreColor_; }  // 0: the toolkit's own colour
  void setForeColor(ColorBGR c);
  QString Title() const { return title_; }
  void setTitle(const QString& t);
  ColorBGR BackColor() const { return backColor_; }  // 0: the toolkit's own colour
  void setBackColor(ColorBGR c);
  QString TipText() const { return tipText_; }
  void setTipText(const QString& t);
  void Destroy();
  int VisibleTime() const { return visibleTime_; }
  void setVisibleTime(int ms) { visibleTime_ = ms; }
  int DelayTime() const { return delayTime_; }
  void setDelayTime(int ms) { delayTime_ = ms; }

  // What the live tip holds; nothing is live before Create or after Destroy.
  struct Vivo {
    bool creado = false;
    bool globo = false, centrado = false;
    int icono = 0;
    QString titulo, texto;
    bool conColorTexto = false, conColorFondo = false;
    ColorBGR colorTexto = 0, colorFondo = 0;
    int retraso = 0, visible = 0;
  };
  const Vivo& TipVivo() const { return vivo_; }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override;

 private:
  void Mostrar();
  void Ocultar();
  void MostrarDeNuevo();
  void EnviarTitulo() { vivo_.titulo = title_, vivo_.icono = icon_; }

  int style_ = 0;
  bool centered_ = false;
  int icon_ = 0;
  ColorBGR foreColor_ = 0;
  QString title_;
  ColorBGR backColor_ = 0;
  QString tipText_;
  int visibleTime_ = 5000;
  int delayTime_ = 500;

  Vivo vivo_;
  QPointer<QWidget> padre_;
  QTimer espera_;
  bool mostrado_ = false;
};
