/*
 * Shows pages drawn by a caller at a chosen zoom and sends them to a printer. Each page is a
 * surface in paginas_ whose index is also the index of its tab. mostrarPagina copies the surface
 * into the page's snapshot, asignada, and both the screen and the printer work from that snapshot.
 * A zoom change resizes just the label that holds the picture, then ubicarBarras sets the scroll
 * bars and moverImagen places the label. A window resize reaches those two through the frame's
 * event filter and ubicarVista. Page sizes and scroll positions are in twips, widget geometry in
 * pixels.
 */
#include "frmPreview.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <algorithm>
#include <cmath>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "platform/printing/Printer.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/ui/IconosEstandar.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace {

// Pages are kept at a resolution fit for paper as well as for the screen.
constexpr double kPuntosPorPulgada = 150;
// The zoom list runs from here down to kZoomMenor in steps of 10: entry 0 is 200%, entry 10 is
// 100% and entry 17 is 30%.
constexpr int kZoomMayor = 200;
constexpr int kZoomMenor = 30;
// Raised when no printer can be opened or its job does not start; Imprimir answers it with
// kAvisoImpresora instead of the number and description.
constexpr int kErrorImpresora = 482;
constexpr int kErrorElemento = 340;  // no page under that position of the list
constexpr int kAltoBarraHerramientas = 540;

const QString kAvisoImpresora = QStringLiteral(
    "Revise que tenga una impresora instalada.  Si la tiene, abra las propiedades de la impresora, revise su "
    "configuración e intente imprimir de nuevo.");

int twips(int pixeles) { return zbt::ui::pixelsToTwips(pixeles); }
int pixeles(int twips) { return zbt::ui::twipsToPixels(twips); }

void avisar(const QString& texto, const QString& titulo) {
  zbt::ui::message(texto, zbt::ui::Buttons::Ok, zbt::ui::Icon::None, titulo);
}

// An error of one printing step; with the debug switch on it goes to the
// program's own handling instead.
void avisarFallo(const zbt::vb::VbError& e) {
  // Thrown out of imprimirPaginas, the error leaves the loop over the entries and lands in
  // Imprimir's catch. Imprimir's own call comes with the switch off, so it ends in the box.
  if (Programa().EnDepuracion) throw e;
  avisar(QStringLiteral("%1 %2").arg(e.number()).arg(e.description()), QStringLiteral("Vista Preliminar - Imprimiendo"));
}

}  // namespace

frmPreview::frmPreview(QWidget* parent) : QWidget(parent) {
  cargando_ = true;
  setObjectName(QStringLiteral("frmPreview"));
  // Every text on screen is in the user's language.
  setWindowTitle(QStringLiteral("Vista Preliminar"));

  picToolbar_ = new QWidget(this);
  picToolbar_->setObjectName(QStringLiteral("picToolbar"));
  auto* fila = new QHBoxLayout(picToolbar_);
  fila->setContentsMargins(4, 2, 4, 2);
  btnPreview_[0] = new QPushButton(QStringLiteral("Imprimir"), picToolbar_);
  btnPreview_[1] = new QPushButton(picToolbar_);
  btnPreview_[1]->setIcon(zbt::ui::iconoEstandar(this, QStyle::SP_ArrowUp));
  btnPreview_[1]->setToolTip(QStringLiteral("Acercar"));
  btnPreview_[2] = new QPushButton(picToolbar_);
  btnPreview_[2]->setIcon(zbt::ui::iconoEstandar(this, QStyle::SP_ArrowDown));
  btnPreview_[2]->setToolTip(QStringLiteral("Alejar"));
  cboPercent_ = new QComboBox(picToolbar_);
  cboPercent_->setObjectName(QStringLiteral("cboPercent"));
  cboPercent_->setEditable(false);
  QFont letra = cboPercent_->font();
  letra.setPointSize(12);
  cboPercent_->setFont(letra);
  cmdClose_ = new QPushButton(QStringLiteral("Cerrar"), picToolbar_);
  for (int i = 0; i < 3; ++i) {
    btnPreview_[i]->setObjectName(QStringLiteral("btnPreview%1").arg(i));
    fila->addWidget(btnPreview_[i]);
  }
  fila->addWidget(cboPercent_);
  fila->addWidget(cmdClose_);
  fila->addStretch();

  picParent_ = new QFrame(this);
  picParent_->setObjectName(QStringLiteral("picParent"));
  picParent_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The frame's size follows from resizeEvent; the filter lets this window lay out the bars inside
  // it once the frame has its new size.
  picParent_->installEventFilter(this);
  picChild_ = new QLabel(picParent_);
  picChild_->setObjectName(QStringLiteral("picChild"));
  // The label stretches its pixmap to its own size, so a zoom is a resize of the label and the
  // snapshot keeps its full resolution.
  picChild_->setScaledContents(true);
  // Created after picChild_ under the same parent, so the bars and the corner square lie above the
  // picture that moves beneath them.
  vscPreview_ = new QScrollBar(Qt::Vertical, picParent_);
  hscPreview_ = new QScrollBar(Qt::Horizontal, picParent_);
  for (QScrollBar* barra : {vscPreview_, hscPreview_}) {
    barra->setSingleStep(500);
    barra->setPageStep(2000);
    connect(barra, &QScrollBar::valueChanged, this, &frmPreview::moverImagen);
  }
  imgCorner_ = new QFrame(picParent_);
  imgCorner_->setObjectName(QStringLiteral("imgCorner"));
  imgCorner_->setAutoFillBackground(true);
  imgCorner_->hide();

  tabPreview_ = new QTabBar(this);
  tabPreview_->setObjectName(QStringLiteral("tabPreview"));
  // Added before currentChanged is connected, so the first tab does not ask for a page that is not
  // there yet.
  tabPreview_->addTab(QStringLiteral("Pág 1"));

  // Page 1 exists from the start, which lets the other methods use paginas_.front() without a
  // check. It is one inch square (1440 twips) until SizePreview gives the real size.
  paginas_.push_back({std::make_unique<zbt::printing::ImageSurface>(1440, 1440, kPuntosPorPulgada), {}});

  for (int zoom = kZoomMayor; zoom >= kZoomMenor; zoom -= 10) cboPercent_->addItem(QStringLiteral("%1%").arg(zoom));
  // The combo is connected further down, so neither the filling nor this choice calls PictureShow;
  // zoom_ is therefore set by hand to match.
  cboPercent_->setCurrentIndex(cboPercent_->findText(QStringLiteral("100%"), Qt::MatchStartsWith));
  zoom_ = 100;

  connect(cboPercent_, &QComboBox::currentIndexChanged, this, &frmPreview::alElegirZoom);
  connect(btnPreview_[0], &QPushButton::clicked, this, &frmPreview::Imprimir);
  // The list descends, so one entry back is a larger zoom and one entry on a smaller one.
  connect(btnPreview_[1], &QPushButton::clicked, this, [this] { acercar(-1); });
  connect(btnPreview_[2], &QPushButton::clicked, this, [this] { acercar(1); });
  connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
  connect(tabPreview_, &QTabBar::currentChanged, this, [this](int tab) { mostrarPagina(tab); });

  setWindowState(windowState() | Qt::WindowMaximized);
  cargando_ = false;
}

frmPreview::~frmPreview() = default;

// Resizes the surfaces that exist now; later ones take page 1's size in AddPage. The label goes to
// its 100% size here, and the zoom is applied at the next PictureShow.
void frmPreview::SizePreview(int lWidth, int lHeight) {
  for (Pagina& p : paginas_) p.superficie->resize(lWidth, lHeight);
  picChild_->setGeometry(0, 0, pixeles(lWidth), pixeles(lHeight));
}

// Accepts just the number that follows the last page: with two pages, 3 is taken, while 4 or a
// second 2 is out of order. Page 1 is made by the constructor, so 1 and below are ignored.
void frmPreview::AddPage(int PageNumber) {
  if (PageNumber < 2) return;
  if (size_t(PageNumber - 1) != paginas_.size()) {
    // A page out of order would part the page numbers from their surfaces and tabs.
    if (Programa().EnDepuracion)
      throw zbt::vb::VbError(kErrorElemento, QStringLiteral("La página %1 no sigue a la última").arg(PageNumber));
    return;
  }
  // The reference is to the surface itself, held through a pointer, so it does not depend on where
  // the vector keeps its elements when push_back moves them.
  const zbt::printing::ImageSurface& primera = *paginas_.front().superficie;
  paginas_.push_back(
      {std::make_unique<zbt::printing::ImageSurface>(primera.width(), primera.height(), primera.dpi()), {}});
  // The tab comes after its page, so a tab index finds its page in mostrarPagina.
  tabPreview_->insertTab(PageNumber - 1, QStringLiteral("Pág %1").arg(PageNumber));
}

// Takes a new snapshot at each call, so what the caller drew since the last showing appears now.
// An index out of range, such as the -1 of a tab bar without a current tab, changes nothing.
void frmPreview::mostrarPagina(int indice) {
  if (indice < 0 || size_t(indice) >= paginas_.size()) return;
  Pagina& p = paginas_[size_t(indice)];
  p.asignada = p.superficie->image();
  picChild_->setPixmap(QPixmap::fromImage(p.asignada));
  PictureShow();
}

bool frmPreview::event(QEvent* e) {
  // Each activation shows page 1 again, whatever tab is chosen.
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) {
    const zbt::printing::ImageSurface& primera = *paginas_.front().superficie;
    picChild_->setGeometry(0, 0, pixeles(int(primera.width())), pixeles(int(primera.height())));
    mostrarPagina(0);
  }
  return QWidget::event(e);
}

// Derives the label's size from page 1 and zoom_, not from the current label, so repeated zooming
// adds up no rounding. A width of 12240 twips at 50% gives 6120 twips, which then become pixels.
void frmPreview::PictureShow() {
  setCursor(Qt::WaitCursor);
  // Every page has page 1's size.
  const zbt::printing::ImageSurface& primera = *paginas_.front().superficie;
  picChild_->resize(pixeles(int(std::lround(primera.width() * zoom_ / 100))),
                    pixeles(int(std::lround(primera.height() * zoom_ / 100))));
  ubicarBarras();
  unsetCursor();
}

void frmPreview::alElegirZoom(int entrada) {
  if (cargando_ || entrada < 0) return;
  QString texto = cboPercent_->itemText(entrada);
  // Cuts the percent sign, so "150%" leaves 150.
  texto.chop(1);
  zoom_ = texto.toInt();
  PictureShow();
}

// Goes through the combo, whose change signal calls alElegirZoom, so the list and zoom_ stay in
// step. At either end of the list nothing happens.
void frmPreview::acercar(int paso) {
  const int entrada = cboPercent_->currentIndex() + paso;
  if (entrada < 0 || entrada >= cboPercent_->count()) return;
  cboPercent_->setCurrentIndex(entrada);
}

void frmPreview::ubicarBarras() {
  // Twips throughout; whole ints, so a page of any height scrolls to its foot.
  const QRect interior = picParent_->contentsRect();
  const int altoImagen = twips(picChild_->height());
  const int anchoImagen = twips(picChild_->width());
  const bool vertical = altoImagen > twips(picParent_->height());
  const bool horizontal = anchoImagen > twips(picParent_->width());
  if (vertical) {
    // The range is the part of the picture that exceeds the frame: 15840 twips in an interior of
    // 9000 scroll from 0 to 6840.
    vscPreview_->setRange(0, altoImagen - twips(interior.height()));
    vscPreview_->setPageStep(altoImagen - twips(picParent_->height()));
  }
  if (horizontal) {
    hscPreview_->setRange(0, anchoImagen - twips(interior.width()));
    hscPreview_->setPageStep(anchoImagen - twips(interior.width()));
  }
  vscPreview_->setVisible(vertical);
  hscPreview_->setVisible(horizontal);
  // The square covers the corner the two bars leave between them.
  imgCorner_->setVisible(vertical && horizontal);
  // Hiding a bar emits no valueChanged, so the picture is placed here in any case; otherwise it
  // would keep its old offset after shrinking to fit.
  moverImagen();
}

void frmPreview::moverImagen() {
  // A hidden bar keeps its value, which must count as 0. isVisibleTo asks relative to the frame,
  // so the answer also holds before the window itself is on screen.
  const int x = hscPreview_->isVisibleTo(picParent_) ? hscPreview_->value() : 0;
  const int y = vscPreview_->isVisibleTo(picParent_) ? vscPreview_->value() : 0;
  picChild_->move(picParent_->contentsRect().topLeft() - QPoint(pixeles(x), pixeles(y)));
}

// Toolbar at the top, tabs at the bottom, and the frame fills the space between, ending exactly
// where the tabs begin. Sizes stop at 0 when the window is too small for that.
void frmPreview::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (isMinimized()) return;
  const int barra = pixeles(kAltoBarraHerramientas);
  const int margen = pixeles(100);
  const int altoTabs = tabPreview_->sizeHint().height();
  picToolbar_->setGeometry(0, 0, width(), barra);
  tabPreview_->setGeometry(margen, height() - altoTabs - margen, std::max(0, width() - 2 * margen), altoTabs);
  picParent_->setGeometry(margen, barra + margen, std::max(0, width() - 2 * margen),
                          std::max(0, height() - altoTabs - barra - 2 * margen));
}

bool frmPreview::eventFilter(QObject* watched, QEvent* e) {
  if (watched == picParent_ && e->type() == QEvent::Resize) ubicarVista();
  return QWidget::eventFilter(watched, e);
}

void frmPreview::ubicarVista() {
  const QRect interior = picParent_->contentsRect();
  const int anchoV = vscPreview_->sizeHint().width();
  const int altoH = hscPreview_->sizeHint().height();
  // QRect::right() and bottom() name the last pixel inside, hence the + 1 to reach the edge. Each
  // bar stops short by the other's thickness, which leaves the square for imgCorner_.
  vscPreview_->setGeometry(interior.right() + 1 - anchoV, interior.top(), anchoV, interior.height() - altoH);
  hscPreview_->setGeometry(interior.left(), interior.bottom() + 1 - altoH, interior.width() - anchoV, altoH);
  imgCorner_->setGeometry(vscPreview_->x(), hscPreview_->y(), anchoV, altoH);
  ubicarBarras();
}

// The window closes after the dialog whatever came of it: an empty list prints nothing, and errors
// are told first.
void frmPreview::Imprimir() {
  QString lista;
  {
    frmPrint dialogo(this);
    dialogo.setObjectName(QStringLiteral("frmPrint"));
    // Ranges stop one page past the last, so a typed range cannot run away.
    dialogo.TotalPaginas = Paginas();
    dialogo.exec();
    lista = dialogo.Paginas;
  }
  try {
    if (!lista.isEmpty()) {
      // Pages whose tab was not opened have no snapshot yet, and others may be older than the last
      // drawing, so all are refreshed before printing.
      for (Pagina& p : paginas_) p.asignada = p.superficie->image();
      if (lista == QLatin1String("ACTUAL")) {
        avisar(QStringLiteral("Esta opcion no esta disponible"), {});
      } else {
        auto impresora = AbrirImpresoraActual();
        if (!impresora) throw zbt::vb::VbError(kErrorImpresora, QStringLiteral("No hay impresora"));
        imprimirPaginas(*impresora, lista);
      }
    }
  } catch (const zbt::vb::VbError& e) {
    // A click's error never reaches the event loop: while debugging it goes
    // to the diagnostic output instead of a box.
    if (Programa().EnDepuracion) zbt::ui::writeDiagnostic({e.number(), e.description(), {}, false});
    else if (e.number() == kErrorImpresora)
      avisar(kAvisoImpresora, QStringLiteral("Error de Impresora"));
    else if (e.number() != zbt::ui::kCancelError)  // a cancelled dialog ends the printing without a word
      avisarFallo(e);
  }
  close();
}

void frmPreview::imprimirPaginas(zbt::printing::Printer& impresora, const QString& lista) {
  const bool todo = lista == QLatin1String("TODO");
  if (todo && impresora.copies() < 1) return;
  if (!impresora.beginJob()) throw zbt::vb::VbError(kErrorImpresora, QStringLiteral("La impresora no inició"));
  bool primera = true;
  if (todo) {
    for (size_t i = 0; i < paginas_.size(); ++i) imprimirPagina(impresora, int(i), primera);
  } else {
    for (const QString& entrada : lista.split(QLatin1Char(','))) {
      // Entries count from 1 and indexes from 0: "3" gives 2, the third page, while an entry read
      // as 0 gives -1 and is reported. Halves go to the even number, so "2.5" gives 1.5 and then
      // 2.
      const double indice = zbt::vb::roundHalfEven(zbt::vb::Val(entrada) - 1);
      if (indice < 0) {
        // The box tells of the entry; the other entries still print.
        avisarFallo(zbt::vb::VbError(
            kErrorElemento, QStringLiteral("El elemento '%1' de la matriz de controles no existe").arg(indice)));
        continue;
      }
      // Entries past the last page are skipped silently: with three pages, "4" gives 3 and prints
      // nothing.
      if (indice < double(paginas_.size())) imprimirPagina(impresora, int(indice), primera);
    }
  }
  impresora.endDoc();
}

// primera is shared by the whole job and changes only here, so skipped entries cause no blank
// sheet: "2,9,3" with three pages gives two sheets.
void frmPreview::imprimirPagina(zbt::printing::Printer& impresora, int indice, bool& primera) {
  // One sheet per printed page: a new one between two pages, never before the first.
  if (!primera) impresora.newPage();
  primera = false;
  const Pagina& p = paginas_[size_t(indice)];
  // Painted at the page's own size in twips, so the zoom on screen has no effect on paper.
  impresora.paintPicture(p.asignada, 0, 0, p.superficie->width(), p.superficie->height());
}
