/*
 * Shows a delayed tip for one window by driving the toolkit's shared tool tip and restyling its
 * label. The settings are kept apart from vivo_, the state of the live tip: Create copies them
 * over, and several setters then update both. Create also installs an event filter on the window;
 * entering it starts espera_, whose timeout calls Mostrar, and leaving ends both wait and tip.
 * Destroy undoes all this and runs before each Create and on destruction.
 */
#include "ZerbatSQL/controls/cToolTipText.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QStyle>
#include <QToolTip>

#include "platform/ui/IconosEstandar.h"

namespace {
// The title icon as an inline picture of the tip's rich text.
QString ImagenIcono(int icono) {
  // In the order of the icon numbers: 1 information, 2 warning, 3 critical. Other numbers give an
  // empty string, so the title stands without a picture.
  static const QStyle::StandardPixmap iconos[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                                  QStyle::SP_MessageBoxCritical};
  if (icono < 1 || icono > 3) return {};
  const QPixmap pm = zbt::ui::iconoEstandar(nullptr, iconos[icono - 1]).pixmap(16, 16);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  pm.save(&buffer, "PNG");
  return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=16 height=16> ").arg(QString::fromLatin1(png.toBase64()));
}

// The toolkit's tip window while it shows.
QLabel* EtiquetaTip() {
  // QToolTip offers no access to its window, so it is found by the object name Qt gives it; null
  // if none is visible.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QLabel") && w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
      return static_cast<QLabel*>(w);
  return nullptr;
}
}  // namespace

cToolTipText::cToolTipText(QObject* parent) : QObject(parent) {
  espera_.setSingleShot(true);
  connect(&espera_, &QTimer::timeout, this, &cToolTipText::Mostrar);
}

cToolTipText::~cToolTipText() { Destroy(); }

bool cToolTipText::Create(QWidget* ParentHwnd) {
  // Drops the filter on the previous window first, so one object serves a single window at a time.
  Destroy();
  if (!ParentHwnd) return false;
  padre_ = ParentHwnd;
  padre_->installEventFilter(this);
  vivo_ = Vivo{};
  vivo_.creado = true;
  vivo_.globo = style_ == 1;
  vivo_.centrado = centered_;
  vivo_.texto = tipText_;
  if (!title_.isEmpty() || icon_ != 0) EnviarTitulo();
  // Black (0) stands for the toolkit's own colour when the tip is made.
  if (foreColor_ != 0) vivo_.conColorTexto = true, vivo_.colorTexto = foreColor_;
  if (backColor_ != 0) vivo_.conColorFondo = true, vivo_.colorFondo = backColor_;
  vivo_.visible = visibleTime_;
  vivo_.retraso = delayTime_;
  return false;
}

void cToolTipText::setIcon(int v) {
  icon_ = v;
  // A live tip is sent the title only when both title and icon are set, whereas Create needs just
  // one of them. An icon set without a title stays in icon_ until the next Create.
  if (vivo_.creado && !title_.isEmpty() && v != 0) EnviarTitulo();
  MostrarDeNuevo();
}

void cToolTipText::setForeColor(ColorBGR c) {
  foreColor_ = c;
  // Unlike in Create, 0 counts here as real black, because the flag is set whatever the colour.
  if (vivo_.creado) vivo_.conColorTexto = true, vivo_.colorTexto = c;
  MostrarDeNuevo();
}

void cToolTipText::setTitle(const QString& t) {
  title_ = t;
  if (vivo_.creado && !t.isEmpty() && icon_ != 0) EnviarTitulo();
  MostrarDeNuevo();
}

void cToolTipText::setBackColor(ColorBGR c) {
  backColor_ = c;
  if (vivo_.creado) vivo_.conColorFondo = true, vivo_.colorFondo = c;
  MostrarDeNuevo();
}

void cToolTipText::setTipText(const QString& t) {
  tipText_ = t;
  if (vivo_.creado) vivo_.texto = t;
  MostrarDeNuevo();
}

void cToolTipText::Destroy() {
  // Stopped first, so a wait already running cannot show a tip for a window that has been let go.
  espera_.stop();
  Ocultar();
  if (padre_) padre_->removeEventFilter(this);
  padre_ = nullptr;
  vivo_ = Vivo{};
}

// The cursor resting over the window starts the wait; leaving, pressing or
// hiding ends the wait and the tip. The window's own tool tip gives way.
bool cToolTipText::eventFilter(QObject* obj, QEvent* e) {
  if (obj != padre_) return QObject::eventFilter(obj, e);
  switch (e->type()) {
    case QEvent::Enter:
      // A negative delay counts as 0, which shows the tip as soon as the event loop runs again.
      espera_.start(std::max(vivo_.retraso, 0));
      break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
      espera_.stop();
      Ocultar();
      break;
    case QEvent::ToolTip:
      // Consumes the event only when there is a text to show; otherwise the window's own tool tip
      // appears as usual.
      return vivo_.creado && !vivo_.texto.isEmpty();
    default:
      break;
  }
  return QObject::eventFilter(obj, e);
}

void cToolTipText::Mostrar() {
  if (!padre_ || !vivo_.creado || vivo_.texto.isEmpty()) return;
  QString html;
  if (!vivo_.titulo.isEmpty() || vivo_.icono != 0)
    html = QStringLiteral("<p style=\"white-space:pre\">%1<b>%2</b></p>")
               .arg(ImagenIcono(vivo_.icono), vivo_.titulo.toHtmlEscaped());
  // Escaped so that characters such as < show as typed, while pre-wrap keeps the text's line
  // breaks and still folds long lines.
  html += QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(vivo_.texto.toHtmlEscaped());
  const QPoint lugar = vivo_.centrado ? padre_->mapToGlobal(QPoint(padre_->width() / 2, padre_->height()))
                                      : QCursor::pos();
  QToolTip::showText(lugar, html, padre_, QRect(), vivo_.visible);
  // The label can be styled only once showText has put it up, so colours, size, place and shape
  // all follow this call.
  QLabel* tip = EtiquetaTip();
  if (!tip) return;
  mostrado_ = true;
  QPalette pal = tip->palette();
  if (vivo_.conColorTexto) pal.setColor(QPalette::ToolTipText, ColorDesdeBGR(vivo_.colorTexto));
  if (vivo_.conColorFondo) pal.setColor(QPalette::ToolTipBase, ColorDesdeBGR(vivo_.colorFondo));
  pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
  pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
  tip->setPalette(pal);
  tip->adjustSize();
  // Done after adjustSize, since it needs the final width: with the window's middle at 600 and a
  // tip 80 wide, the left edge goes to 560.
  if (vivo_.centrado) tip->move(lugar.x() - tip->width() / 2, lugar.y());
  if (vivo_.globo) {
    QPainterPath borde;
    borde.addRoundedRect(QRectF(tip->rect()), 8, 8);
    tip->setMask(QRegion(borde.toFillPolygon().toPolygon()));
  } else {
    // Qt may reuse the same label, which would otherwise keep the rounded shape of an earlier
    // balloon.
    tip->clearMask();
  }
}

void cToolTipText::Ocultar() {
  // The tool tip is shared by the whole application, so it is hidden only if this object showed
  // it.
  if (!mostrado_) return;
  mostrado_ = false;
  QToolTip::hideText();
}

// A change the live tip accepted shows at once while the tip is up.
void cToolTipText::MostrarDeNuevo() {
  // mostrado_ stays true when the toolkit closes the tip by itself, hence the second test; without
  // it a changed setting would bring back an expired tip.
  if (mostrado_ && QToolTip::isVisible()) Mostrar();
}
