#include "Recortes.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace zbt::test {
namespace {

// Plain holders draw nothing: only what they hold can be seen cut.
bool Contenedor(const QWidget* w) { return w->metaObject() == &QWidget::staticMetaObject; }

// The insides of lists, grids and scrolled panels scroll into view.
bool DentroDeDesplazable(const QWidget* w, const QWidget* ventana) {
  for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

QString Texto(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  return {};
}

// The control by its class, name and text, under the nearest holder with a name.
QString Nombre(const QWidget* w) {
  const QString texto = Texto(w);
  QString lugar;
  for (const QWidget* p = w->parentWidget(); p && lugar.isEmpty(); p = p->parentWidget()) lugar = p->objectName();
  return QStringLiteral("%1 %2%3 (en %4)")
      .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
           texto.isEmpty() ? QString() : QStringLiteral(" «") + texto + QStringLiteral("»"), lugar);
}

// The width a control needs to show its whole text on one line.
int AnchoTexto(const QWidget* w) {
  const QString texto = Texto(w);
  const QFontMetrics fm(w->font());
  const int letras = fm.horizontalAdvance(texto);
  if (qobject_cast<const QCheckBox*>(w))
    return w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
           w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w) + letras;
  if (auto* g = qobject_cast<const QGroupBox*>(w)) {
    // The style places the title: its right end is what must fit.
    QStyleOptionGroupBox o;
    o.initFrom(w);
    o.text = g->title();
    o.lineWidth = 1;
    o.textAlignment = g->alignment();
    o.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (g->isFlat()) o.features |= QStyleOptionFrame::Flat;
    return w->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, w).right() + 1;
  }
  if (qobject_cast<const QAbstractButton*>(w)) return letras + 4;
  if (auto* l = qobject_cast<const QLabel*>(w)) return letras + 2 * (l->frameWidth() + l->margin());
  return 0;
}

void Revisar(const QWidget* w, const QWidget& ventana, QStringList& fallas) {
  const QRect propia(w->mapTo(&ventana, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    const QRect suyo(p == &ventana ? QPoint(0, 0) : p->mapTo(&ventana, QPoint(0, 0)), p->size());
    if (!suyo.contains(propia)) fallas << Nombre(w) + QStringLiteral(" sale de ") + Nombre(p);
    if (p == &ventana) break;
  }
  // The navigator bar sizes its own parts under its scale (its own tests).
  if (w->parentWidget() && w->parentWidget()->inherits("ZbtData")) return;
  const QString texto = Texto(w);
  if (texto.isEmpty() || qobject_cast<const QLineEdit*>(w)) {
    if (qobject_cast<const QLineEdit*>(w) && QFontMetrics(w->font()).height() > w->height())
      fallas << Nombre(w) + QStringLiteral(" es más bajo que su letra");
    return;
  }
  auto* etiqueta = qobject_cast<const QLabel*>(w);
  if (etiqueta && etiqueta->wordWrap()) {
    if (etiqueta->heightForWidth(w->width()) > w->height()) fallas << Nombre(w) + QStringLiteral(" no cabe a lo alto");
    return;
  }
  if (AnchoTexto(w) > w->width()) fallas << Nombre(w) + QStringLiteral(" corta su texto a lo ancho");
  if (QFontMetrics(w->font()).height() > w->height()) fallas << Nombre(w) + QStringLiteral(" corta su texto a lo alto");
}

}  // namespace

QStringList Recortes(const QWidget& ventana) {
  QStringList fallas;
  for (const QWidget* w : ventana.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&ventana) || Contenedor(w) || DentroDeDesplazable(w, &ventana)) continue;
    Revisar(w, ventana, fallas);
  }
  return fallas;
}

}  // namespace zbt::test
