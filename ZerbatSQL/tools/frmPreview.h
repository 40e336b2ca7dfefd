#pragma once
// The print preview for pages its caller draws: one picture surface per page
// in twips, one page shown at a time at the chosen zoom with its tab, and the
// print command that asks the page-range dialog and sends whole pages to the
// program's current printer. Nothing of the program opens it.
//
// Calling order: create it, SizePreview(), draw page 1 on picPreview(0), for
// each further page AddPage(n) and draw on picPreview(n - 1), then show it.
#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

#include "ZbtReportes/vista/frmPrinter.h"
#include "platform/printing/ImageSurface.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QTabBar;
namespace zbt::printing {
class Printer;
}

// The page-range dialog the print command asks: the report preview's own
// ("Opciones": all pages, the current one, or a list of pages and ranges).
using frmPrint = zbt::report::frmPrinter;

class frmPreview : public QWidget {
  Q_OBJECT
 public:
  explicit frmPreview(QWidget* parent = nullptr);
  ~frmPreview() override;

  // The size of every page, in twips; what was drawn is cleared.
  void SizePreview(int lWidth, int lHeight);
  // A new page after the last one (2, 3, ...): its surface and its tab "Pág n".
  // Anything else is passed over (raised only with the debug switch on).
  void AddPage(int PageNumber);
  // Sizes the page picture to the zoom and lays out the scroll bars.
  void PictureShow();
  // The surface of page index + 1, for the caller to draw on.
  zbt::printing::ImageSurface& picPreview(int index) { return *paginas_.at(size_t(index)).superficie; }
  int Paginas() const { return int(paginas_.size()); }
  int Zoom() const { return zoom_; }

  // The print command: asks the page range, prints and closes the window.
  void Imprimir();

  QTabBar* tabPreview() const { return tabPreview_; }
  QComboBox* cboPercent() const { return cboPercent_; }
  QPushButton* btnPreview(int index) const { return btnPreview_[index]; }
  QPushButton* cmdClose() const { return cmdClose_; }
  QLabel* picChild() const { return picChild_; }
  QScrollBar* vscPreview() const { return vscPreview_; }
  QScrollBar* hscPreview() const { return hscPreview_; }
  QFrame* imgCorner() const { return imgCorner_; }

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct Pagina {
    std::unique_ptr<zbt::printing::ImageSurface> superficie;
    QImage asignada;  // what is shown and printed: refreshed from the drawn image
  };
  void mostrarPagina(int indice);
  void alElegirZoom(int entrada);
  void acercar(int paso);
  void ubicarBarras();
  void moverImagen();
  void ubicarVista();
  void imprimirPaginas(zbt::printing::Printer& impresora, const QString& lista);
  void imprimirPagina(zbt::printing::Printer& impresora, int indice, bool& primera);

  std::vector<Pagina> paginas_;
  int zoom_ = 100;
  bool cargando_ = false;
  QWidget* picToolbar_ = nullptr;
  QPushButton* btnPreview_[3] = {};
  QComboBox* cboPercent_ = nullptr;
  QPushButton* cmdClose_ = nullptr;
  QFrame* picParent_ = nullptr;
  QLabel* picChild_ = nullptr;
  QScrollBar* vscPreview_ = nullptr;
  QScrollBar* hscPreview_ = nullptr;
  QFrame* imgCorner_ = nullptr;
  QTabBar* tabPreview_ = nullptr;
};
