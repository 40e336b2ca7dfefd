#pragma once
// A drawn shape behind other controls: a rectangle or a rounded rectangle
// with a border of a colour and width and an optional fill, as the frames
// around the value boxes and the toolbar's button groups look. It paints
// itself; a style sheet would give every such frame its own style object
// and a style-sheet parse each time its colour changes, and the frames of a
// window are many. A colour is either fixed or a role of the shape's
// palette, read when it paints (so it follows the palette as a style sheet's
// palette() did).
#include <QColor>
#include <QPalette>
#include <QWidget>
#include <variant>

namespace zbt::ui {

class Forma : public QWidget {
  Q_OBJECT
 public:
  // A colour of the shape: none, fixed, or a role of its palette.
  using Color = std::variant<std::monostate, QColor, QPalette::ColorRole>;

  explicit Forma(QWidget* parent = nullptr);

  // Corner radius in pixels; 0 draws square corners.
  int Radio() const { return radio_; }
  void setRadio(int pixeles);
  // Border width in pixels; 0 draws no border.
  int AnchoBorde() const { return anchoBorde_; }
  void setAnchoBorde(int pixeles);
  void setColorBorde(const Color& c);
  // No fill (std::monostate) leaves what is behind the shape showing.
  void setRelleno(const Color& c);
  // The colours as they paint now (invalid when there is none).
  QColor ColorBorde() const { return resolver(borde_); }
  QColor Relleno() const { return resolver(relleno_); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QColor resolver(const Color& c) const;

  int radio_ = 0;
  int anchoBorde_ = 1;
  Color borde_ = QColor(Qt::black);
  Color relleno_;
};

}  // namespace zbt::ui
