/*
 * Lays out the updater's window and ties its three buttons to a SecuenciaInstalacion, which does
 * the work and sends its result lines back through a callback into the list LblRes. The
 * constructor builds the widgets first, then connects that callback, loads the notes and lets the
 * sequence read the program folder, so that output has somewhere to go. elegirSistema runs after
 * each successful change of program folder to keep the system folder equal to it. ResaltarOpcion
 * repaints the labels and the faint icon, and resizeEvent shares out the space. Options are
 * numbered 0, 2 and 3, and the tables indexed by them keep an unused slot at 1.
 */
#include "Updater/Main.h"

#include <QComboBox>
#include <algorithm>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QResizeEvent>
#include <QTextBrowser>
#include <QToolButton>

#include "Updater/PaqueteInstalacion.h"
#include "platform/ui/Twips.h"

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;

namespace {

// The picture of each option: the icons the updater carries.
const char* const kIconoOpcion[] = {"01FOLDER", nullptr, "03REGISTRAR", "04EJECUTAR"};
constexpr long kColorBoton = 0x8000000FL;  // the desktop's button face

// Windows entries of the original's system choice: each named a system
// folder. On Linux none applies and none is selected; the libraries go beside
// the program.
const char* const kSistemas[] = {"WindowsXP (32Bits)",    "WindowsXP (64Bits)", "WindowsVista (32Bits)",
                                 "WindowsVista (64Bits)", "Windows7 (32Bits)",  "Windows7 (64Bits)"};

// Buttons differ only in their top edge; left edge and size are shared, which keeps them in one
// column. The parent owns the button, so nobody deletes it by hand.
QToolButton* botonOpcion(QWidget* padre, const char* nombre, int arriba) {
  auto* b = new QToolButton(padre);
  b->setObjectName(QLatin1String(nombre));
  b->setGeometry(twipsRect(240, arriba, 660, 660));
  b->setAutoRaise(false);
  return b;
}

}  // namespace

Main::Main(const PaqueteInstalacion& paquete, const QString& carpetaActualizador, QWidget* parent)
    : QWidget(parent), secuencia_(paquete, carpetaActualizador) {
  setObjectName(QStringLiteral("Main"));
  setWindowTitle(QStringLiteral("ZerbatSQL Updater"));
  // The window is still hidden, so Qt holds the resize event back until it is shown; by then the
  // children that resizeEvent uses exist.
  resize(twipsToPixels(10935), twipsToPixels(8295));

  marco_ = new QFrame(this);
  marco_->setObjectName(QStringLiteral("marco"));
  marco_->setFrameShape(QFrame::Box);
  marco_->setGeometry(twipsRect(120, 120, 10575, 6015));

  picIcon2 = new QLabel(marco_);
  picIcon2->setObjectName(QStringLiteral("picIcon2"));
  picIcon2->setGeometry(twipsRect(1080, 600, 4215, 3735));
  picIcon2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const std::pair<int, const char*> etiquetas[] = {
      {0, "Examinar..."}, {2, "Registrar Componentes"}, {3, "Ingresar al Sistema"}};
  // Indexed by option number; the 0 at slot 1 is filler that is not read. With picIcon2 at 600,
  // the tops 240, 1560 and 2880 land at 840, 2160 and 3480 in the frame, each 120 twips below the
  // top of its button.
  const int arribaEtiqueta[] = {240, 0, 1560, 2880};
  QFont letra(QStringLiteral("Comic Sans MS"));
  letra.setPointSizeF(15.75);
  letra.setBold(true);
  // Without the original's typeface the labels take another, often wider:
  // the size shrinks until the longest caption fits beside the notes.
  const int cabe = picIcon2->width() - twipsToPixels(240);
  // The size is settled over all captions before any label is made, so the labels share one size.
  // It falls in steps of 0.25 from 15.75 and stops at 8 at the latest, after 31 steps, even if a
  // caption is still too wide.
  for (const auto& [i, texto] : etiquetas) {
    while (QFontMetrics(letra).horizontalAdvance(QString::fromUtf8(texto)) > cabe && letra.pointSizeF() > 8)
      letra.setPointSizeF(letra.pointSizeF() - 0.25);
  }
  for (const auto& [i, texto] : etiquetas) {
    auto* l = new QLabel(QString::fromUtf8(texto), picIcon2);
    l->setObjectName(QStringLiteral("Label1_%1").arg(i));
    l->setFont(letra);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->move(twipsToPixels(120), twipsToPixels(arribaEtiqueta[i]));
    l->adjustSize();
    // Stored under its option number; slot 1 stays null, which is why loops over etiquetas_ test
    // for it.
    etiquetas_[i] = l;
  }

  CmdExaminar = botonOpcion(marco_, "CmdExaminar", 720);
  cmdRegistrar = botonOpcion(marco_, "cmdRegistrar", 2040);
  cmdEjecutar = botonOpcion(marco_, "cmdEjecutar", 3360);
  imagenes_.Init(twipsToPixels(560), twipsToPixels(560));
  imagenes_.Implement(CmdExaminar, QLatin1String(kIconoOpcion[0]), {}, {}, {}, {}, 0, 0, 0, 0, 0, true);
  imagenes_.Implement(cmdRegistrar, QLatin1String(kIconoOpcion[2]), {}, {}, {}, {}, 0, 0, 0, 0, 0, true);
  imagenes_.Implement(cmdEjecutar, QLatin1String(kIconoOpcion[3]), {}, {}, {}, {}, 0, 0, 0, 0, 0, true);

  rtbNotas = new QTextBrowser(marco_);
  rtbNotas->setObjectName(QStringLiteral("rtbNotas"));
  rtbNotas->setGeometry(twipsRect(5400, 360, 4815, 5415));
  // A link in the notes is not handed to the desktop's browser.
  rtbNotas->setOpenExternalLinks(false);

  // A child of the window, not of the frame, and given no geometry here: resizeEvent places it
  // below the frame.
  LblRes = new QListWidget(this);
  LblRes->setObjectName(QStringLiteral("LblRes"));
  LblRes->setAutoFillBackground(true);
  // Background and text are both taken from the tooltip colours, so they stay readable together
  // under any desktop theme that pairs them.
  QPalette fondo = LblRes->palette();
  fondo.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
  fondo.setColor(QPalette::Text, palette().color(QPalette::ToolTipText));
  LblRes->setPalette(fondo);

  Combo1 = new QComboBox(marco_);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setGeometry(twipsRect(2880, 1680, 5415, 480));
  for (const char* s : kSistemas) Combo1->addItem(QLatin1String(s));
  // Adding the first item to an empty combo box selects it, so the selection is cleared after
  // filling.
  Combo1->setCurrentIndex(-1);
  Combo1->hide();

  // The canvas ResaltarOpcion draws on. Its pixels are undefined until that method fills it.
  picIcon_ = QImage(twipsToPixels(2535), twipsToPixels(2535), QImage::Format_ARGB32_Premultiplied);

  // Must be set before LeerCarpetaPrograma below, or lines sent during that call would miss the
  // list.
  secuencia_.setSalida([this](const QString& linea) {
    LblRes->addItem(linea);
    LblRes->scrollToBottom();
  });
  // Leer answers empty bytes when the package is not open or lacks the entry, so the notes are
  // then blank and the window still opens.
  rtbNotas->setHtml(QString::fromUtf8(paquete.Leer(QStringLiteral("VERSION"), QStringLiteral("NOTASVERSION"))));

  // Comes before elegirSistema, which copies CarpetaPrograma as it stands at that moment.
  secuencia_.LeerCarpetaPrograma();
  elegirSistema();
  cmdRegistrar->setEnabled(true);

  // The highlight comes first, so it shows even if Examinar answers false; in that case the system
  // folder is not reassigned.
  connect(CmdExaminar, &QToolButton::clicked, this, [this] {
    ResaltarOpcion(0);
    if (!secuencia_.Examinar()) return;
    elegirSistema();
    cmdRegistrar->setEnabled(true);
  });
  connect(cmdRegistrar, &QToolButton::clicked, this, [this] {
    ResaltarOpcion(2);
    secuencia_.Registrar();
  });
  connect(cmdEjecutar, &QToolButton::clicked, this, [this] { secuencia_.Ingresar(); });
}

// Null for an index outside 0 to 3, and also for 1, which has no label.
QLabel* Main::Label1(int indice) const { return indice >= 0 && indice < 4 ? etiquetas_[indice] : nullptr; }

// The system folder of the original's choice: on Linux the program folder.
void Main::elegirSistema() { secuencia_.CarpetaSistema = secuencia_.CarpetaPrograma; }

// An option without a label or icon, such as 1 or a number out of range, turns all labels black
// and leaves the background plain.
void Main::ResaltarOpcion(int opcion) {
  for (QLabel* l : etiquetas_) {
    if (!l) continue;
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, l == Label1(opcion) ? QColor(0, 0, 0xFF) : QColor(Qt::black));
    l->setPalette(p);
  }
  const QColor cara = palette().color(QPalette::Button);
  picIcon_.fill(cara);
  const char* icono = opcion >= 0 && opcion < 4 ? kIconoOpcion[opcion] : nullptr;
  if (icono)
    imagenes_.DrawBitmapDC(QStringLiteral(":/ICONOX/%1.png").arg(QLatin1String(icono)), picIcon_, 30, 10, 128, 128,
                           kColorBoton);
  // The icon shows faintly behind the labels: the whole picture blended at 25 of 255.
  QImage fondo(picIcon2->size(), QImage::Format_ARGB32_Premultiplied);
  // Filled with the same face colour as picIcon_, so blending changes only the pixels the icon
  // covers. A black icon pixel over a face value of 240 gives about 240 * 230 / 255 = 216.
  fondo.fill(cara);
  QPainter p(&fondo);
  p.setOpacity(25.0 / 255.0);
  p.drawImage(0, 0, picIcon_);
  // The painter has to let go of the image before it is converted to a pixmap.
  p.end();
  picIcon2->setPixmap(QPixmap::fromImage(fondo));
}

// The frame follows the width and keeps its height, the list takes what is left below, and the
// notes stretch to 200 twips from the frame's right edge. QRect::bottom() is top + height - 1,
// hence the + 1: with a margin of 8 pixels and a height of 401 the list starts at 408 + 1 + 8 =
// 417. std::max keeps sizes from going negative in a very small window.
void Main::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int margen = twipsToPixels(120);
  marco_->setGeometry(margen, margen, std::max(0, width() - 2 * margen), marco_->height());
  const int arriba = marco_->geometry().bottom() + 1 + margen;
  LblRes->setGeometry(marco_->x(), arriba, marco_->width(), std::max(0, height() - margen - arriba));
  rtbNotas->resize(std::max(0, marco_->width() - rtbNotas->x() - twipsToPixels(200)), rtbNotas->height());
}
