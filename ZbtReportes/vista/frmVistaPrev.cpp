/*
 * Shows a document page by page on an image surface, with zoom, scrolling, a side panel, a status
 * bar and printing. Navigation and zoom controls change paginaVista_ or zoom_ and then go through
 * dibujarActual to fZoom, which resizes the surface, draws the page, hands the image to hoja_ and
 * refits the scroll bars. Sizes and scroll values are in twips, while widget positions are in
 * pixels. During a load the host calls PrepararPrgresoCarga and then StatusCarga repeatedly;
 * closing the window sets Cancelado, which StatusCarga hands back. The printer must be set before
 * pages can be drawn.
 */
#include "ZbtReportes/vista/frmVistaPrev.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/salida/Dibujo.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "ZbtReportes/vista/HojaVista.h"
#include "ZbtReportes/vista/PanelIzq.h"
#include "ZbtReportes/vista/RangoPaginas.h"
#include "ZbtReportes/vista/frmPrinter.h"
#include "platform/ui/Twips.h"

namespace zbt::report {

namespace {

using ui::pixelsToTwips;
using ui::twipsToPixels;

// A magnifier with a plus or a minus: the zoom pointers.
QCursor cursorLupa(bool acercar) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  p.drawEllipse(QRectF(3, 3, 18, 18));
  p.drawLine(QPointF(18, 18), QPointF(29, 29));
  p.drawLine(QPointF(8, 12), QPointF(16, 12));
  if (acercar) p.drawLine(QPointF(12, 8), QPointF(12, 16));
  // The hot spot (12, 12) is the centre of the lens, whose circle runs from 3 to 21.
  return QCursor(pm, 12, 12);
}

// "###.0": one decimal, no leading zero.
QString centimetros(double twips) {
  // 567 twips make a centimetre: 11906 gives "21.0", while 283 gives "0.5" and is cut to ".5".
  QString t = QString::number(twips / 567.0, 'f', 1);
  if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
  return t;
}

}  // namespace

frmVistaPrev::frmVistaPrev(QWidget* parent) : QWidget(parent, Qt::Window) {
  // Named as the command that opens it, in the user's language.
  setWindowTitle(QStringLiteral("Vista Preliminar"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  construir();
}

frmVistaPrev::~frmVistaPrev() = default;

// Builds the window's widgets. What lies inside picParent_ has no layout: eventFilter places it by
// hand on each resize, so the page, bars and corner must exist before the first resize event is
// delivered.
void frmVistaPrev::construir() {
  panelIzq_ = new PanelIzq(this);
  connect(panelIzq_, &PanelIzq::buscarPedido, this, &frmVistaPrev::buscar);
  // zoom_ is read at the moment of the click, so a jump from the panel keeps the current zoom.
  connect(panelIzq_, &PanelIzq::paginaElegida, this, [this](int pagina) { PreviewPagina(doc_, pagina, zoom_); });

  picParent_ = new QWidget(this);
  picParent_->setObjectName(QStringLiteral("picParent"));
  picParent_->setAutoFillBackground(true);
  QPalette fondo = picParent_->palette();
  fondo.setColor(QPalette::Window, palette().color(QPalette::Dark));
  picParent_->setPalette(fondo);
  picParent_->installEventFilter(this);

  hoja_ = new HojaVista(picParent_);
  hoja_->hide();
  connect(hoja_, &HojaVista::pulsada, this, &frmVistaPrev::clicEnPagina);
  // A small starting surface; SizePreview and fZoom resize it to the page.
  pagina_ = std::make_unique<printing::ImageSurface>(1440, 1440, ui::screenDpi());

  vsc_ = new QScrollBar(Qt::Vertical, picParent_);
  hsc_ = new QScrollBar(Qt::Horizontal, picParent_);
  vsc_->setObjectName(QStringLiteral("vscPreview"));
  hsc_->setObjectName(QStringLiteral("hscPreview"));
  for (QScrollBar* b : {vsc_, hsc_}) {
    // Steps are twips, like the bar values. AjustarBarras replaces the page step once it knows how
    // much of the page is out of view.
    b->setSingleStep(500);
    b->setPageStep(2000);
    b->hide();
  }
  imgCorner_ = new QWidget(picParent_);
  imgCorner_->hide();
  // Scrolling moves the page the opposite way: at 96 dpi a value of 1500 twips puts the left edge
  // at pixel -100.
  connect(hsc_, &QScrollBar::valueChanged, this, [this](int v) { hoja_->move(-twipsToPixels(v), hoja_->y()); });
  connect(vsc_, &QScrollBar::sliderMoved, this, [this](int v) { hoja_->move(hoja_->x(), -twipsToPixels(v)); });
  // A drag also raises valueChanged, so this handler stands aside while the slider is down and
  // sliderMoved places the page. Buttons, wheel and release use 100 - v, which keeps a 100-twip
  // gap above the page: a value of 1600 places the top at -1600 twips during the drag and at -1500
  // after it.
  connect(vsc_, &QScrollBar::valueChanged, this, [this](int v) {
    if (!vsc_->isSliderDown()) hoja_->move(hoja_->x(), twipsToPixels(100 - v));
  });
  connect(vsc_, &QScrollBar::sliderReleased, this,
          [this] { hoja_->move(hoja_->x(), twipsToPixels(100 - vsc_->value())); });

  auto* derecha = new QVBoxLayout;
  derecha->setContentsMargins(0, 0, 0, 0);
  derecha->setSpacing(0);
  derecha->addWidget(construirBarraSuperior());
  derecha->addWidget(picParent_, 1);
  auto* centro = new QHBoxLayout;
  centro->setContentsMargins(0, 0, 0, 0);
  centro->setSpacing(0);
  centro->addWidget(panelIzq_);
  centro->addLayout(derecha, 1);
  auto* todo = new QVBoxLayout(this);
  todo->setContentsMargins(0, 0, 0, 0);
  todo->setSpacing(0);
  todo->addLayout(centro, 1);
  todo->addWidget(construirBarraEstado());
}

QWidget* frmVistaPrev::construirBarraSuperior() {
  picToolbar_ = new QWidget(this);
  picToolbar_->setObjectName(QStringLiteral("picToolbar"));
  picToolbar_->setFixedHeight(twipsToPixels(615));
  auto* fila = new QHBoxLayout(picToolbar_);
  fila->setContentsMargins(2, 0, 2, 0);

  cmdFijar_ = new QToolButton(picToolbar_);
  cmdFijar_->setObjectName(QStringLiteral("CmdFijar"));
  cmdFijar_->setFixedSize(twipsToPixels(495), twipsToPixels(450));
  cmdFijar_->setArrowType(Qt::LeftArrow);
  // The arrow is set after the panel has been toggled, so it reflects the new state: left while
  // the panel is open, right when it is hidden.
  connect(cmdFijar_, &QToolButton::clicked, this, [this] {
    panelIzq_->setVisible(!panelIzq_->isVisible());
    cmdFijar_->setArrowType(panelIzq_->isVisible() ? Qt::LeftArrow : Qt::RightArrow);
  });
  fila->addWidget(cmdFijar_);

  toolbar3_ = new QToolBar(picToolbar_);
  toolbar3_->setObjectName(QStringLiteral("Toolbar3"));
  // The numbers given to pulsarZoom are positions in the bar, separators included, which is why 2
  // is missing. Inserting an action does not renumber them.
  toolbar3_->addAction(QStringLiteral("Imprimir"), this, [this] { pulsarZoom(1); })->setToolTip(QStringLiteral("Imprimir"));
  toolbar3_->addSeparator();
  toolbar3_->addAction(QStringLiteral("Normal"), this, [this] { pulsarZoom(3); })
      ->setToolTip(QStringLiteral("Desactivar Zoom"));
  toolbar3_->addAction(QStringLiteral("+"), this, [this] { pulsarZoom(4); })->setToolTip(QStringLiteral("Acercar"));
  toolbar3_->addAction(QStringLiteral("-"), this, [this] { pulsarZoom(5); })->setToolTip(QStringLiteral("Alejar"));
  toolbar3_->addSeparator();
  fila->addWidget(toolbar3_);

  cboPercent_ = new QComboBox(picToolbar_);
  cboPercent_->setObjectName(QStringLiteral("cboPercent"));
  // activated comes only from the user's choice, so the setCurrentIndex calls in LlenarPorcentajes
  // and elegirPorcentaje do not trigger a redraw of their own.
  connect(cboPercent_, &QComboBox::activated, this, &frmVistaPrev::elegirPorcentaje);
  fila->addWidget(cboPercent_);

  toolbar2_ = new QToolBar(picToolbar_);
  toolbar2_->setObjectName(QStringLiteral("Toolbar2"));
  // Positions again count separators but not the text box, so the buttons are 1, 3, 4 and 6, the
  // values pulsarPagina switches on.
  toolbar2_->addAction(QStringLiteral("|<"), this, [this] { pulsarPagina(1); })
      ->setToolTip(QStringLiteral("Retrocede una Pagina"));
  toolbar2_->addSeparator();
  toolbar2_->addAction(QStringLiteral("<"), this, [this] { pulsarPagina(3); });
  txtPag_ = new QLineEdit(QStringLiteral("1"), toolbar2_);
  txtPag_->setObjectName(QStringLiteral("txtPag"));
  txtPag_->setAlignment(Qt::AlignCenter);
  txtPag_->setFixedWidth(twipsToPixels(900));
  // editingFinished comes with Enter and also when the box loses the focus, often with the text
  // unchanged; ValidarTxtPag therefore compares pages before redrawing.
  connect(txtPag_, &QLineEdit::editingFinished, this, &frmVistaPrev::ValidarTxtPag);
  toolbar2_->addWidget(txtPag_);
  toolbar2_->addAction(QStringLiteral(">"), this, [this] { pulsarPagina(4); })
      ->setToolTip(QStringLiteral("Avanza una Pagina"));
  toolbar2_->addSeparator();
  toolbar2_->addAction(QStringLiteral(">|"), this, [this] { pulsarPagina(6); });
  fila->addWidget(toolbar2_);

  btnPreview_ = new QPushButton(QStringLiteral("Imprimir"), picToolbar_);
  btnPreview_->setEnabled(false);
  btnPreview_->hide();
  connect(btnPreview_, &QPushButton::clicked, this, &frmVistaPrev::ImprimirDocumento);
  fila->addStretch();
  cmdClose_ = new QPushButton(QStringLiteral("Cerrar"), picToolbar_);
  cmdClose_->setObjectName(QStringLiteral("cmdClose"));
  connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
  fila->addWidget(cmdClose_);
  fila->addSpacing(twipsToPixels(100));
  return picToolbar_;
}

QWidget* frmVistaPrev::construirBarraEstado() {
  auto* barraEstado = new QWidget(this);
  barraEstado->setObjectName(QStringLiteral("BarraEstado"));
  barraEstado->setFixedHeight(twipsToPixels(375));
  auto* fila = new QHBoxLayout(barraEstado);
  fila->setContentsMargins(2, 1, 2, 1);
  static const char* const iniciales[] = {"Papel", "Paginación", "Información", "", ""};
  // Stretch factors: the information panel takes three of the seven shares because it also holds
  // the progress bar and the load messages.
  static const int anchos[] = {1, 1, 3, 1, 1};
  for (int i = 0; i < 5; ++i) {
    paneles_[i] = new QLabel(QString::fromUtf8(iniciales[i]), barraEstado);
    paneles_[i]->setFrameShape(QFrame::Panel);
    paneles_[i]->setFrameShadow(QFrame::Sunken);
    fila->addWidget(paneles_[i], anchos[i]);
  }
  paneles_[4]->setToolTip(QStringLiteral("Fecha Sistema"));
  barra_ = new QProgressBar(paneles_[2]);
  barra_->setObjectName(QStringLiteral("BarraProgreso"));
  barra_->setTextVisible(false);
  barra_->hide();
  // A layout on the label itself makes the bar cover the panel's text while it is shown; hiding it
  // uncovers the text again.
  auto* sobre = new QHBoxLayout(paneles_[2]);
  sobre->setContentsMargins(0, 0, 0, 0);
  sobre->addWidget(barra_);
  auto* reloj = new QTimer(this);
  const auto hora = [this] {
    paneles_[3]->setText(QTime::currentTime().toString(QStringLiteral("H:mm")));
    paneles_[4]->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  };
  connect(reloj, &QTimer::timeout, this, hora);
  // Called once by hand so that time and date do not stay blank until the first tick.
  hora();
  reloj->start(1000);
  return barraEstado;
}

// ---- loading

void frmVistaPrev::setImpresoraVP(std::shared_ptr<printing::Printer> impresora) {
  // Stored before cargar runs, as cargar takes the window width from it. Later calls only replace
  // the printer and leave window size and zoom alone.
  ImpresoraVP = std::move(impresora);
  if (!cargada_) cargar();
}

void frmVistaPrev::cargar() {
  cargada_ = true;
  const QRect pantalla = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                           : QRect(0, 0, 1024, 768);
  // The window is the page plus 2000 twips: a page of 11906 gives 13906, about 927 pixels at 96
  // dpi. Without a printer the same 11906 is used.
  const int ancho = twipsToPixels(static_cast<int>(ImpresoraVP ? ImpresoraVP->width() : 11906) + 2000);
  resize(ancho, std::max(200, pantalla.height() - twipsToPixels(600)));
  move((pantalla.width() - ancho) / 2, 0);
  setWindowState(Qt::WindowMaximized);
  LlenarPorcentajes();
  zoom_ = 100;
}

void frmVistaPrev::LlenarPorcentajes() {
  cboPercent_->clear();
  // Runs from 200% at index 0 down to 30% at index 17, with 100% at index 10. A higher index means
  // a smaller zoom, and clicEnPagina depends on that order.
  for (int p = 200; p >= 30; p -= 10) cboPercent_->addItem(QStringLiteral("%1%").arg(p));
  cboPercent_->setCurrentIndex(cboPercent_->findText(QStringLiteral("100%"), Qt::MatchStartsWith));
}

// ---- page picture

QWidget* frmVistaPrev::picPreview() const { return hoja_; }
const QImage& frmVistaPrev::imagenPagina() const { return hoja_->imagen(); }

void frmVistaPrev::SizePreview(long ancho, long alto) {
  // Sizes the sheet to the page without drawing anything on it; the widget stays hidden until
  // fZoom shows it.
  pagina_->resize(ancho, alto);
  hoja_->mostrar(pagina_->image(), pagina_->width());
  hoja_->move(0, 0);
  CentrarPagina();
}

void frmVistaPrev::CentrarPagina() {
  // An 800-pixel page in a 1000-pixel area starts at 100. When the page is larger than the area
  // the result is negative, and the page starts 100 twips from the edge instead, so its beginning
  // is in view.
  const int izquierda = (picParent_->width() - hoja_->width()) / 2;
  const int arriba = (picParent_->height() - hoja_->height()) / 2;
  hoja_->move(izquierda < 0 ? twipsToPixels(100) : izquierda, arriba < 0 ? twipsToPixels(100) : arriba);
}

// Draws a page at a zoom in percent. The zoom is passed by reference because 0 is replaced by 100
// and the caller may want to keep the value. Without a document or a printer it returns at once
// and the old picture remains.
void frmVistaPrev::fZoom(int numPage, double& zoom) {
  if (!doc_ || !ImpresoraVP) return;
  if (zoom == 0) zoom = 100;
  // At 150% a page 11906 twips wide needs a surface of 17859.
  pagina_->resize(ImpresoraVP->width() * zoom / 100, ImpresoraVP->height() * zoom / 100);
  escala_ = CalcularEscala(*pagina_, *ImpresoraVP);
  // Left, top, width and height of the printable area, not four margins: a page of 11906 with side
  // margins of 1000 has a frame 9906 wide.
  margen_[0] = doc_->MIzq;
  margen_[1] = doc_->MSup;
  margen_[2] = pagina_->scaleWidth() - doc_->MIzq - doc_->MDer;
  margen_[3] = pagina_->scaleHeight() - doc_->MSup - doc_->MInf;
  // The frame stays hidden until image, page width and rectangle belong together, so the old frame
  // is not painted over the new page.
  hoja_->setMarcoVisible(false);
  DibujarPagina(*doc_, pagina_.get(), numPage, escala_);
  // The width is given in the same units as the margins, which lets the frame grow and shrink with
  // the zoom.
  hoja_->mostrar(pagina_->image(), pagina_->scaleWidth());
  hoja_->setMarco(QRectF(margen_[0], margen_[1], margen_[2], margen_[3]));
  hoja_->setMarcoVisible(true);
  hoja_->show();
  CentrarPagina();
  // Must follow mostrar, as the ranges are worked out from the new size of the page widget.
  AjustarBarras();
}

void frmVistaPrev::PictureShow() { AjustarBarras(); }

void frmVistaPrev::AjustarBarras() {
  const int areaAlto = pixelsToTwips(picParent_->height());
  const int areaAncho = pixelsToTwips(picParent_->width());
  const int alto = pixelsToTwips(hoja_->height());
  const int ancho = pixelsToTwips(hoja_->width());
  if (alto > areaAlto) {
    const int h = std::min(alto, 32000);
    // The range is the hidden part of the page: 16000 twips in an area of 10000 scrolls from 0 to
    // 6000. Heights above 32000 count as 32000, and the max calls keep the range and step valid if
    // the area is larger than that.
    vsc_->setRange(0, std::max(0, h - areaAlto));
    vsc_->setPageStep(std::max(1, h - areaAlto));
    vsc_->show();
  } else {
    vsc_->hide();
  }
  if (ancho > areaAncho) {
    // The horizontal range is capped like the vertical one.
    const int w = std::min(ancho, 32000);
    hsc_->setRange(0, std::max(0, w - areaAncho));
    hsc_->setPageStep(std::max(1, w - areaAncho));
    hsc_->show();
  } else {
    hsc_->hide();
  }
  // isVisible also depends on the window: before it is shown both bars report false, so showEvent
  // has to repeat this calculation.
  imgCorner_->setVisible(vsc_->isVisible() || hsc_->isVisible());
}

void frmVistaPrev::colocarBarras() {
  // The size hint is usable even while a bar is hidden and has no real geometry yet.
  const int grosorV = vsc_->sizeHint().width();
  const int grosorH = hsc_->sizeHint().height();
  vsc_->setGeometry(picParent_->width() - grosorV, 0, grosorV, picParent_->height() - grosorH);
  hsc_->setGeometry(0, picParent_->height() - grosorH, picParent_->width() - grosorV, grosorH);
  imgCorner_->setGeometry(picParent_->width() - grosorV, picParent_->height() - grosorH, grosorV, grosorH);
  // The page is a sibling that can slide under the bars, so bars and corner are raised above it.
  vsc_->raise();
  hsc_->raise();
  imgCorner_->raise();
  AjustarBarras();
}

bool frmVistaPrev::eventFilter(QObject* watched, QEvent* event) {
  // Covers resizes that the window itself does not see, such as hiding the side panel, which
  // widens this area only.
  if (watched == picParent_ && event->type() == QEvent::Resize) {
    CentrarPagina();
    colocarBarras();
  }
  return QWidget::eventFilter(watched, event);
}

// ---- showing pages

int frmVistaPrev::cuentaPaginas() const { return doc_ ? doc_->getPaginas().Count() : 0; }

void frmVistaPrev::PreviewPagina(cDocumento* doc, int numPage, double zoom) {
  // Changing documents cuts the old one's signals first; otherwise its destroyed signal, possibly
  // fired when retenido_ is reassigned below, would clear the new doc_.
  if (doc != doc_) {
    if (doc_) disconnect(doc_, nullptr, this, nullptr);
    doc_ = doc;
    // Keeps the document alive while the window shows it. lock() gives null, instead of throwing,
    // when no shared_ptr owns the document; doc_ then relies on the destroyed signal below.
    retenido_ = doc_ ? doc_->weak_from_this().lock() : nullptr;
    if (doc_) {
      // Refreshes the page count while the document is still being filled.
      connect(doc_, &cDocumento::AntesDeNuevaPagina, this, [this] { actualizarPaneles(); }, Qt::DirectConnection);
      connect(doc_, &QObject::destroyed, this, [this] { doc_ = nullptr; });
    }
  }
  paginaVista_ = numPage;
  txtPag_->setText(QString::number(paginaVista_));
  // zoom is this method's own copy, so neither the value passed nor the 100 put in place of 0
  // reaches zoom_.
  fZoom(numPage, zoom);
  actualizarPaneles();
}

void frmVistaPrev::dibujarActual() {
  // fZoom may replace the value, so it works on a copy that is stored back afterwards.
  double zoom = zoom_;
  fZoom(paginaVista_, zoom);
  zoom_ = zoom;
}

void frmVistaPrev::actualizarPaneles() {
  if (ImpresoraVP) {
    paneles_[0]->setText(centimetros(ImpresoraVP->width()) + QStringLiteral(" x ") + centimetros(ImpresoraVP->height()));
  }
  paneles_[1]->setText(QStringLiteral("Pag. %1 de %2").arg(paginaVista_).arg(cuentaPaginas()));
}

// Panels are numbered from 1 for callers; any other number gives an empty text.
QString frmVistaPrev::panel(int n) const { return n >= 1 && n <= 5 ? paneles_[n - 1]->text() : QString(); }

void frmVistaPrev::pulsarPagina(int posicion) {
  switch (posicion) {
    case 1:
      paginaVista_ = 1;
      dibujarActual();
      break;
    case 3:
      // Back and forward stop at the ends without redrawing: on page 1 of 10 the back button
      // leaves page 1 in place.
      if (paginaVista_ >= 2) {
        --paginaVista_;
        dibujarActual();
      } else {
        paginaVista_ = 1;
      }
      break;
    case 4:
      if (paginaVista_ < cuentaPaginas()) {
        ++paginaVista_;
        dibujarActual();
      }
      break;
    case 6:
      paginaVista_ = cuentaPaginas();
      dibujarActual();
      break;
    default:
      break;
  }
  // The text box is rewritten for each button, which also discards a number typed but not yet
  // accepted.
  txtPag_->setText(QString::number(paginaVista_));
  actualizarPaneles();
}

void frmVistaPrev::ValidarTxtPag() {
  bool numerico = false;
  const double valor = txtPag_->text().trimmed().toDouble(&numerico);
  if (!numerico) return;
  // Decimals are rounded, with halves going to the even number in the default rounding mode: "2.5"
  // gives 2 and "3.5" gives 4.
  const int n = static_cast<int>(std::nearbyint(valor));
  if (n < 0) {
    txtPag_->setText(QString::number(paginaVista_));
  } else if (n > cuentaPaginas()) {
    txtPag_->setText(QString::number(cuentaPaginas()));
    paginaVista_ = cuentaPaginas();
    dibujarActual();
  } else if (n != paginaVista_) {
    paginaVista_ = n;
    dibujarActual();
  }
  actualizarPaneles();
}

// ---- zoom

void frmVistaPrev::elegirPorcentaje(int indice) {
  // currentIndex() is -1 when nothing is selected, so the index is checked before use.
  if (indice < 0 || indice >= cboPercent_->count()) return;
  cboPercent_->setCurrentIndex(indice);
  QString texto = cboPercent_->itemText(indice);
  texto.chop(1);
  zoom_ = texto.toDouble();
  dibujarActual();
}

void frmVistaPrev::pulsarZoom(int posicion) {
  switch (posicion) {
    case 1:
      ImprimirDocumento();
      break;
    case 3:
      icono_ = 0;
      hoja_->unsetCursor();
      break;
    case 4:
    case 5:
      // The plus and minus buttons only choose the mode and the pointer; the zoom changes when the
      // page is clicked, in clicEnPagina. "Normal" ends the mode without restoring the zoom.
      modoAcercar_ = posicion == 4;
      icono_ = modoAcercar_ ? 1 : 2;
      hoja_->setCursor(cursorLupa(modoAcercar_));
      break;
    default:
      break;
  }
}

void frmVistaPrev::clicEnPagina() {
  if (icono_ == 0) return;
  int indice = cboPercent_->currentIndex();
  // Moves one entry per click: from 100% at index 10, zooming in goes to index 9, 110%. At either
  // end the index stays and the page is just redrawn.
  if (modoAcercar_ && indice > 0) --indice;
  if (!modoAcercar_ && indice < cboPercent_->count() - 1) ++indice;
  elegirPorcentaje(indice);
}

// ---- side panel

void frmVistaPrev::MostrarOpcion(int n) { panelIzq_->MostrarOpcion(n); }

void frmVistaPrev::buscar() { panelIzq_->Buscar(doc_); }

// ---- load progress

void frmVistaPrev::PrepararPrgresoCarga(long totalRegs) {
  MostrarOpcion(OpcionInicial);
  barra_->show();
  barra_->raise();
  barra_->setMinimum(0);
  // QProgressBar counts in int, so a larger total is cut to fit. An unknown total gives 100, and
  // since the maximum is at least 1, StatusCarga can take a remainder by it.
  barra_->setMaximum(totalRegs > 0 ? static_cast<int>(std::min<long>(totalRegs, INT32_MAX)) : 100);
}

void frmVistaPrev::StatusCarga(int registroAct, bool& cancel, bool cargaCompleta) {
  // Written on each call, so a host learns of a closed window even on the final one.
  cancel = Cancelado;
  if (cargaCompleta) {
    btnPreview_->setEnabled(true);
    barra_->hide();
    paneles_[2]->setText(QStringLiteral("Carga completa, el documento esta listo para imprimirse"));
    // Bookmarks are read once the load has ended; this also switches the side panel to their tree.
    panelIzq_->CargarMarcadores(doc_);
    return;
  }
  if (registroAct >= 0) {
    const int maximo = barra_->maximum();
    // A count past the maximum starts the bar over: with a maximum of 100, record 250 shows as 50.
    barra_->setValue(registroAct <= maximo ? registroAct : registroAct % maximo);
  }
  // The host fills the document on the interface thread: let the window
  // repaint and take the user's clicks (closing it stops the load) now and then.
  static QElapsedTimer reloj;
  // Events are processed at most about every 100 ms, because doing so for each record would slow
  // the load. The timer is static, so it is shared by all preview windows.
  if (!reloj.isValid() || reloj.elapsed() > 100) {
    reloj.restart();
    QCoreApplication::processEvents();
    // Read again because the user may have closed the window inside processEvents, after the first
    // copy was taken.
    cancel = Cancelado;
  }
}

// ---- printing

void frmVistaPrev::ImprimirDocumento() {
  if (!doc_ || !ImpresoraVP) return;
  QString paginas;
  if (pedirPaginas) {
    paginas = pedirPaginas();
  } else {
    frmPrinter dialogo(this);
    dialogo.TotalPaginas = cuentaPaginas();
    dialogo.exec();
    paginas = dialogo.Paginas;
  }
  if (paginas.isEmpty()) return;
  printing::Printer& impresora = *ImpresoraVP;
  double uno = 1;
  const int copias = impresora.copies();
  bool primera = true;
  const auto imprimir = [&](int p) {
    // A new page is asked for between pages only, so three pages make two calls and no blank sheet
    // comes first.
    if (!primera) impresora.newPage();
    primera = false;
    DibujarPagina(*doc_, &impresora, p, uno);
  };
  if (paginas == QLatin1String("TODO")) {
    // The whole document is repeated for each copy, so two copies of three pages come out as 1, 2,
    // 3, 1, 2, 3.
    for (int c = 1; c <= copias; ++c) {
      for (int p = 1; p <= cuentaPaginas(); ++p) imprimir(p);
    }
    impresora.endDoc();
    // Closing may release the last hold on the document, so the job is ended first and nothing
    // below touches doc_.
    close();
    return;
  }
  if (paginas == QLatin1String("ACTUAL")) {
    imprimir(paginaVista_);
    impresora.endDoc();
    return;
  }
  const QStringList lista = paginas.split(QLatin1Char(','));
  for (int c = 1; c <= copias; ++c) {
    for (const QString& entrada : lista) {
      const long long p = valorEntrada(entrada);
      // An entry past the last page ends this copy, even if valid pages follow it: with 10 pages,
      // "8, 9, 10, 11, 2" prints 8, 9 and 10. The test is made on the long long, before the cast,
      // so a huge entry cannot wrap into a small page number.
      if (p > cuentaPaginas()) break;
      imprimir(static_cast<int>(p));
    }
  }
  impresora.endDoc();
}

// ---- window events

void frmVistaPrev::closeEvent(QCloseEvent* event) {
  // The window cannot stop the host directly; the flag reaches it through the next StatusCarga, or
  // the one now waiting in processEvents.
  Cancelado = true;
  event->accept();
  // The host may still hold the document (and ask StatusCarga); if not, the
  // document goes now and takes this window with it.
  retenido_.reset();
}

void frmVistaPrev::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  try {
    MostrarOpcion(panelIzq_->OpcionActual());
    CentrarPagina();
  } catch (...) {
    // A failure while resizing is ignored in normal use and goes on to the caller only in debug
    // mode.
    if (ajustes().ModoDepuracion) throw;
  }
}

void frmVistaPrev::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The bars are fitted again because results obtained while the window was hidden left the corner
  // hidden.
  PictureShow();
}

}  // namespace zbt::report
