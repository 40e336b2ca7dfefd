#pragma once
// The captions of a window a person cannot read whole: every shown label,
// button (push, check, radio, tool button with its text) and frame title
// whose text, as the widget draws it in its own font and style, is wider
// than the room the widget gives it; a word-wrapped label, taller than its
// height. Each is told with its window, its name and its text, so a failure
// says where to look.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QToolButton>
#include <optional>

namespace zbt::test {

namespace textos_cortados {

// The room a caption has and the room its text takes, in pixels.
struct Medida {
  int necesita = 0, tiene = 0;
  const char* eje = "width";
};

// The text as the style draws it: the '&' of a mnemonic takes no room, and
// blanks at its end show nothing.
inline int AnchoTexto(const QWidget& w, const QString& texto) {
  QString t = texto;
  while (t.endsWith(u' ')) t.chop(1);
  return w.fontMetrics().size(Qt::TextShowMnemonic, t).width();
}

inline int AnchoIcono(const QAbstractButton& b) { return b.icon().isNull() ? 0 : b.iconSize().width() + 4; }

inline QStyleOptionButton OpcionBoton(const QAbstractButton& b) {
  QStyleOptionButton o;
  o.initFrom(&b);
  o.text = b.text();
  o.icon = b.icon();
  o.iconSize = b.iconSize();
  if (auto* p = qobject_cast<const QPushButton*>(&b)) {
    if (p->isFlat()) o.features |= QStyleOptionButton::Flat;
    if (p->autoDefault() || p->isDefault()) o.features |= QStyleOptionButton::AutoDefaultButton;
    if (p->isDefault()) o.features |= QStyleOptionButton::DefaultButton;
  }
  return o;
}

inline std::optional<Medida> DeEtiqueta(const QLabel& l) {
  if (l.text().trimmed().isEmpty() || !l.pixmap().isNull()) return std::nullopt;
  if (l.wordWrap()) return Medida{l.heightForWidth(l.width()), l.height(), "height"};
  // The label's own measure is its text's bounding box as drawn, plus its
  // frame, margin and indent: exactly what it needs not to cut.
  return Medida{l.sizeHint().width(), l.width()};
}

inline std::optional<Medida> DeBoton(const QAbstractButton& b) {
  if (b.text().trimmed().isEmpty()) return std::nullopt;
  const QStyleOptionButton o = OpcionBoton(b);
  const int texto = AnchoTexto(b, b.text()) + AnchoIcono(b);
  if (qobject_cast<const QPushButton*>(&b))
    return Medida{texto, b.style()->subElementRect(QStyle::SE_PushButtonContents, &o, &b).width()};
  if (qobject_cast<const QCheckBox*>(&b))
    return Medida{texto, b.style()->subElementRect(QStyle::SE_CheckBoxContents, &o, &b).width()};
  if (qobject_cast<const QRadioButton*>(&b))
    return Medida{texto, b.style()->subElementRect(QStyle::SE_RadioButtonContents, &o, &b).width()};
  if (auto* t = qobject_cast<const QToolButton*>(&b)) {
    // A tool button that shows its picture alone shows no text.
    if (t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull()) return std::nullopt;
    return Medida{t->sizeHint().width(), t->width()};
  }
  return std::nullopt;
}

// A frame's title is drawn in the place its style gives it, from the
// frame's left margin on; what reaches past the frame's right edge is cut.
inline std::optional<Medida> DeMarco(const QGroupBox& g) {
  if (g.title().trimmed().isEmpty()) return std::nullopt;
  QStyleOptionGroupBox o;
  o.initFrom(&g);
  o.text = g.title();
  o.lineWidth = 1;
  o.textAlignment = g.alignment();
  o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (g.isCheckable()) o.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (g.isFlat()) o.features |= QStyleOptionFrame::Flat;
  const QRect titulo = g.style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, &g);
  return Medida{titulo.left() + AnchoTexto(g, g.title()), g.width()};
}

inline std::optional<Medida> DeControl(const QWidget& w) {
  if (auto* l = qobject_cast<const QLabel*>(&w)) return DeEtiqueta(*l);
  if (auto* b = qobject_cast<const QAbstractButton*>(&w)) return DeBoton(*b);
  if (auto* g = qobject_cast<const QGroupBox*>(&w)) return DeMarco(*g);
  return std::nullopt;
}

inline QString Texto(const QWidget& w) {
  if (auto* l = qobject_cast<const QLabel*>(&w)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text();
  if (auto* g = qobject_cast<const QGroupBox*>(&w)) return g->title();
  return {};
}

}  // namespace textos_cortados

// "window > widget "text": needs N px of width, has M" for each shown caption
// of the window (the window itself included) that its widget cuts.
inline QStringList TextosCortados(QWidget& ventana) {
  QList<QWidget*> controles{&ventana};
  controles += ventana.findChildren<QWidget*>();
  QStringList cortados;
  for (QWidget* w : controles) {
    if (!w->isVisible()) continue;
    const auto m = textos_cortados::DeControl(*w);
    if (!m || m->necesita <= m->tiene) continue;
    cortados << QStringLiteral("%1 > %2 \"%3\": needs %4 px of %5, has %6")
                    .arg(ventana.windowTitle(), w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(),
                         textos_cortados::Texto(*w))
                    .arg(m->necesita)
                    .arg(QString::fromLatin1(m->eje))
                    .arg(m->tiene);
  }
  return cortados;
}

}  // namespace zbt::test
