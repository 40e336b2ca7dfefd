/*
 * Shows random lines of a text file in a dialog whose layout is computed by hand. The constructor
 * creates the controls first and loads the file last, because loading ends in MostrarSiguiente,
 * which writes to lblTipText. The button calls that same method again, over the list kept in
 * tips_. Positions that depend on the window's size are set in resizeEvent, which uses the panel
 * width worked out in the constructor.
 */
#include "frmTip.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/Preferencias.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Twips.h"

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;

namespace {

const char* const kArchivoSugerencias = "TIPOFDAY.TXT";

QString textoSinArchivo() {
  return QStringLiteral("de que no se ha encontrado el archivo TIPOFDAY.TXT") + QStringLiteral("\n\n") +
         QStringLiteral("Cree un archivo de texto llamado TIPOFDAY.TXT con el Bloc de notas, con una sugerencia por "
                        "línea. A continuación, colóquelo en el mismo directorio que la aplicación.");
}

// The lines of a text, as a line-by-line reader gives them: a final line end
// does not make one more (empty) line.
QStringList lineas(QString texto) {
  // With both kinds of line end made equal, "a\r\nb\r\n" splits into "a", "b" and "", and the last
  // one is dropped. Blank lines elsewhere stay as tips, and an empty text gives an empty list.
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList out = texto.split(QLatin1Char('\n'));
  if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
  return out;
}

}  // namespace

frmTip::frmTip(QWidget* parent)
    : QDialog(parent), azar_(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch())) {
  setObjectName(QStringLiteral("frmTip"));
  setWindowTitle(QStringLiteral("Sugerencia del día"));
  // CustomizeWindowHint turns off the default title bar buttons, so the window has a title but no
  // close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Qt holds back the resize event of a hidden window until it is shown, and by then the panels
  // that resizeEvent moves exist.
  resize(twipsToPixels(6480), twipsToPixels(4170));


  PanelInf = new QWidget(this);
  chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Mostrar sugerencias al iniciar"), PanelInf);
  chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
  PanelDer = new QWidget(this);
  cmdNextTip = new QPushButton(QStringLiteral("&Siguiente Sugerencia"), PanelDer);
  cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
  cmdOK = new QPushButton(QStringLiteral("Aceptar"), PanelDer);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  Display = new QFrame(this);
  Display->setObjectName(QStringLiteral("Display"));
  Display->setFrameShape(QFrame::Panel);
  Display->setFrameShadow(QFrame::Sunken);
  Display->setAutoFillBackground(true);
  Display->setBackgroundRole(QPalette::ToolTipBase);
  Label1 = new QLabel(QStringLiteral("Sabía que..."), Display);
  QFont titulo = Label1->font();
  titulo.setBold(true);
  titulo.setPointSizeF(titulo.pointSizeF() * 1.5);
  Label1->setFont(titulo);
  Label1->setGeometry(twipsRect(120, 120, 3000, 500));
  lblTipText = new QLabel(Display);
  lblTipText->setObjectName(QStringLiteral("lblTipText"));
  lblTipText->setWordWrap(true);
  lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  chkLoadTipsAtStartup->move(twipsToPixels(120), twipsToPixels(180));
  // The buttons are as wide as their captions need in the system's font.
  const int ancho = std::max(twipsToPixels(1800), cmdNextTip->sizeHint().width());
  cmdNextTip->setGeometry(twipsToPixels(100), twipsToPixels(60), ancho, twipsToPixels(375));
  cmdOK->setGeometry(twipsToPixels(100), twipsToPixels(540), ancho, twipsToPixels(375));
  // The buttons start 100 twips in, and the extra 200 leaves the same margin on their right: a
  // width of 1800 gives a panel of 2000, and 2300 gives 2500.
  anchoPanelDer_ = std::max(twipsToPixels(2000), ancho + twipsToPixels(200));

  connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::MostrarSiguiente);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  // Uses clicked, not toggled: clicked comes from the user alone, so ticking the box in code below
  // does not overwrite the stored preference.
  connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this, &frmTip::guardarPreferencia);

  // The box starts ticked whatever the stored setting says.
  chkLoadTipsAtStartup->setChecked(true);
  if (!CargarSugerencias(QDir(RutaApp()).filePath(QString::fromLatin1(kArchivoSugerencias))))
    lblTipText->setText(textoSinArchivo());
}

bool frmTip::CargarSugerencias(const QString& Archivo) {
  if (Archivo.isEmpty() || !QFileInfo(Archivo).isFile()) return false;
  bool ok = false;
  const QString texto = zbt::text::readTextFile(Archivo, &ok);
  if (!ok) return false;
  // Replaces the earlier list, so a second load does not add to it.
  tips_ = lineas(texto);
  MostrarSiguiente();
  return true;
}

void frmTip::MostrarSiguiente() {
  if (tips_.isEmpty()) return;
  // The number is 1-based. generateDouble gives 0 up to but not including 1, so with 4 tips 0.0
  // gives 1 and 0.99 gives 4.96, cut to 4. The same tip can come up twice running.
  actual_ = static_cast<int>(azar_.generateDouble() * tips_.size() + 1);
  lblTipText->setText(tips_.at(actual_ - 1));
}

QString frmTip::TextoMostrado() const { return lblTipText->text(); }

void frmTip::guardarPreferencia(bool mostrar) { GuardarMostrarSugerencias(mostrar); }

void frmTip::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int ancho = width();
  const int alto = height();
  PanelInf->setGeometry(0, alto - twipsToPixels(615), ancho, twipsToPixels(615));
  PanelDer->setGeometry(ancho - anchoPanelDer_, 0, anchoPanelDer_, alto - twipsToPixels(615));
  // Below 3000 twips either way the tip frame keeps its last geometry, since the subtractions
  // below could leave it almost no room; the two panels have already moved.
  if (alto < twipsToPixels(3000) || ancho < twipsToPixels(3000)) return;
  const int m = twipsToPixels(60);
  // Reads the sizes the panels were given above, so it must follow them. At 6480 by 4170 twips
  // with a panel of 2000, the frame is 4420 by 3495 and the text 4180 by 2595, before rounding to
  // pixels.
  Display->setGeometry(m, m, ancho - PanelDer->width() - m, alto - PanelInf->height() - m);
  lblTipText->setGeometry(m, twipsToPixels(840), Display->width() - twipsToPixels(240),
                          Display->height() - twipsToPixels(900));
}
