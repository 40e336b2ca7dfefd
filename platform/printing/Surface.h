#pragma once
// A drawing surface in the manner of the original printer object and picture
// boxes: positions in user units (twips of the page unless a user scale maps
// the page onto the surface), a current position, a font in points, a pen,
// text measuring, text, lines, arcs and pictures. Three backings share it: a
// printer (QPrinter), a picture (QImage) and a recorder for the tests. Every
// drawing call is also logged when logging is on, so tests can assert on it.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

namespace zbt::printing {

inline constexpr double kTwipsPerInch = 1440.0;

// One logged drawing call, in the user units it was given in.
struct Operation {
  enum class Kind { Text, Line, Arc, Picture, Clear, NewPage, EndDoc, Credit };
  Kind kind = Kind::Text;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // text: position; line: ends; arc: centre, start, end; picture: rect
  double radius = 0;
  QString text;
  QString fontName;
  double fontSize = 0;
  bool bold = false;
  bool italic = false;
  int drawWidth = 1;
  int drawStyle = 0;
  int page = 1;  // page of the surface the call was drawn on
  int escapement = 0;

  static Operation of(Kind k) {
    Operation op;
    op.kind = k;
    return op;
  }
};

QString operationKindName(Operation::Kind kind);

struct Code39Bars;

class Surface {
 public:
  virtual ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  virtual bool isPrinter() const = 0;

  // Outer size in twips (a printer: its paper; a picture: its own size).
  virtual double width() const = 0;
  virtual double height() const = 0;

  // User scale: the rectangle of user units that covers the whole surface.
  // Without one, user units are twips.
  void setUserScale(double left, double top, double width, double height);
  void setScaleTwips();
  bool hasUserScale() const { return userScale_; }
  double scaleWidth() const;
  double scaleHeight() const;

  double currentX = 0;
  double currentY = 0;
  int drawWidth = 1;  // device pixels
  int drawStyle = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 invisible, 6 inside solid
  QColor foreColor = Qt::black;

  void setFontName(const QString& name);
  void setFontSize(double points);
  void setFontBold(bool on);
  void setFontItalic(bool on);
  QString fontName() const { return fontName_; }
  double fontSize() const { return fontSize_; }
  bool fontBold() const { return bold_; }
  bool fontItalic() const { return italic_; }

  // Measures in user units, with the current font, at the surface's resolution.
  double textWidth(const QString& text) const;
  // The widest character of the current font, in the same units.
  double maxCharWidth() const;
  double textHeight(const QString& text) const;

  // Prints at the current position (its top-left); leaves the position at
  // the start of the next line.
  void print(const QString& text);
  void line(double x1, double y1, double x2, double y2);
  // An arc, angles in radians counter-clockwise from the x axis, y up.
  void circle(double cx, double cy, double radius, double start, double end);
  void paintPicture(const QImage& picture, double x, double y, double w, double h);
  void cls();
  // A text in device pixels, rotated by escapement tenths of a degree, with a
  // default face of the given pixel height.
  void deviceText(int x, int y, int pixelHeight, int escapement, const QString& text);

  double twipsPerPixelX() const;
  double twipsPerPixelY() const;
  int pageNumber() const { return page_; }

  void setLogging(bool on) { logging_ = on; }
  const QList<Operation>& operations() const { return log_; }
  void clearOperations() { log_.clear(); }

 protected:
  Surface();
  // The device that measures (and, when painter() is not null, paints).
  virtual QPaintDevice* device() const = 0;
  virtual QPainter* painter() = 0;
  virtual void clearDevice() = 0;
  double dpiX() const;
  double dpiY() const;
  void logOperation(Operation op);
  void advancePage() { ++page_; }
  void resetPage() { page_ = 1; }

 private:
  QFont qfont() const;
  const QFontMetricsF& metricas() const;
  Operation trazo(Operation::Kind kind, double x1, double y1, double x2, double y2) const;
  QPointF toDevice(double x, double y) const;
  double deviceScaleX() const;
  double deviceScaleY() const;
  void applyPen(QPainter& p) const;
  double anchoBarras(const Code39Bars& barras) const;
  bool dibujarBarras(QPainter& p, const QString& text);

  QString fontName_ = QStringLiteral("Arial");
  double fontSize_ = 10;
  bool bold_ = false;
  bool italic_ = false;
  bool userScale_ = false;
  double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 0, scaleHeight_ = 0;
  bool logging_ = false;
  QList<Operation> log_;
  int page_ = 1;
  // Measuring is the costly part of recording a text: the metrics of every
  // font measured on a device are kept (a report switches between a few
  // fonts at every record), the one used last looked at first.
  struct ClaveMetricas {
    QString nombre;
    double puntos = 0;
    bool negrita = false, cursiva = false;
    const QPaintDevice* dispositivo = nullptr;
    int dpi = 0;
    bool operator==(const ClaveMetricas&) const = default;
  };
  mutable std::vector<std::pair<ClaveMetricas, std::unique_ptr<QFontMetricsF>>> metricas_;
  mutable std::size_t ultimaMetrica_ = 0;
};

}  // namespace zbt::printing
