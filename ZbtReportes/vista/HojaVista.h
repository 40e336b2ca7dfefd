#pragma once
// The page picture of the preview: shows the page drawn on an image surface,
// with the dotted margin frame over it, and reports clicks on it.
#include <QImage>
#include <QRectF>
#include <QWidget>

namespace zbt::report {

class HojaVista : public QWidget {
  Q_OBJECT
 public:
  explicit HojaVista(QWidget* parent = nullptr);

  void mostrar(const QImage& imagen, double anchoPaginaTwips);
  // The margin frame in page twips; an empty rectangle hides it.
  void setMarco(const QRectF& marco) { marco_ = marco; update(); }
  void setMarcoVisible(bool visible) { marcoVisible_ = visible; update(); }
  const QImage& imagen() const { return imagen_; }

 signals:
  void pulsada();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage imagen_;
  double anchoPagina_ = 1;
  QRectF marco_;
  bool marcoVisible_ = true;
};

}  // namespace zbt::report
