#pragma once
// The preview window: shows an output document page by page while it is
// still being filled, and lets the user page through it, zoom, print all or
// some pages, search its texts and follow its bookmarks. VistaDocumento opens
// it from the document's signals, sizes it to the printer page and feeds it
// load progress.
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/printing/ImageSurface.h"
#include "platform/printing/Printer.h"
#include "platform/printing/RecorderSurface.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QToolBar;
class QToolButton;

namespace zbt::report {

class cDocumento;
class PanelIzq;
class HojaVista;

class frmVistaPrev : public QWidget {
  Q_OBJECT
 public:
  explicit frmVistaPrev(QWidget* parent = nullptr);
  ~frmVistaPrev() override;

  // ---- public state
  std::shared_ptr<printing::Printer> ImpresoraVP;
  bool Cancelado = false;
  int OpcionInicial = 0;

  // Sets the printer; the first one also loads the window (its size follows
  // the printer's width).
  void setImpresoraVP(std::shared_ptr<printing::Printer> impresora);

  double Zoom() const { return zoom_; }
  void setZoom(double zoom) { zoom_ = zoom; }

  void PictureShow();
  void SizePreview(long ancho, long alto);
  void fZoom(int numPage, double& zoom);
  void CentrarPagina();
  void ValidarTxtPag();
  void PreviewPagina(cDocumento* doc, int numPage, double zoom);
  void PrepararPrgresoCarga(long totalRegs);
  void MostrarOpcion(int n);
  void StatusCarga(int registroAct, bool& cancel, bool cargaCompleta);
  void ImprimirDocumento();

  // The toolbars by button position, as the user presses them.
  void pulsarPagina(int posicion);
  void pulsarZoom(int posicion);
  void elegirPorcentaje(int indice);
  void clicEnPagina();
  void buscar();

  // How the print command asks which pages to print; by default the page
  // range dialog, run modally. Tests put their answer here.
  std::function<QString()> pedirPaginas;

  // ---- for the tests and the host
  cDocumento* ObjDoc() const { return doc_; }
  int PaginaVista() const { return paginaVista_; }
  double Escala() const { return escala_; }
  bool ModoAcercar() const { return modoAcercar_; }
  QComboBox* cboPercent() const { return cboPercent_; }
  QLineEdit* txtPag() const { return txtPag_; }
  QString panel(int n) const;
  QProgressBar* BarraProgreso() const { return barra_; }
  PanelIzq* panelIzq() const { return panelIzq_; }
  QWidget* picPreview() const;
  QScrollBar* vscPreview() const { return vsc_; }
  QScrollBar* hscPreview() const { return hsc_; }
  QPushButton* btnPreview() const { return btnPreview_; }
  const QImage& imagenPagina() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void cargar();
  void construir();
  QWidget* construirBarraSuperior();
  QWidget* construirBarraEstado();
  void LlenarPorcentajes();
  void AjustarBarras();
  void colocarBarras();
  void actualizarPaneles();
  void dibujarActual();
  int cuentaPaginas() const;

  cDocumento* doc_ = nullptr;
  std::shared_ptr<cDocumento> retenido_;  // the shown document, held until the window closes
  bool cargada_ = false;
  double zoom_ = 100;
  int paginaVista_ = 1;
  double escala_ = 1;
  bool modoAcercar_ = true;
  int icono_ = 0;  // 0 none, 1 zoom in, 2 zoom out

  std::unique_ptr<printing::ImageSurface> pagina_;

  QWidget* picToolbar_ = nullptr;
  QToolButton* cmdFijar_ = nullptr;
  QToolBar* toolbar3_ = nullptr;
  QToolBar* toolbar2_ = nullptr;
  QComboBox* cboPercent_ = nullptr;
  QLineEdit* txtPag_ = nullptr;
  QPushButton* cmdClose_ = nullptr;
  QPushButton* btnPreview_ = nullptr;
  QLabel* paneles_[5] = {};
  QProgressBar* barra_ = nullptr;
  PanelIzq* panelIzq_ = nullptr;
  QWidget* picParent_ = nullptr;
  HojaVista* hoja_ = nullptr;
  QScrollBar* vsc_ = nullptr;
  QScrollBar* hsc_ = nullptr;
  QWidget* imgCorner_ = nullptr;
  double margen_[4] = {};  // frame left, top, width, height in page twips
};

}  // namespace zbt::report
