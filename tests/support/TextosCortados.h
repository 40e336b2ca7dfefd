#pragma once
// The captions of a window a person cannot read whole: every shown label,
// button (push, check, radio, tool button with its text) and frame title
// whose text, as the widget draws it in its own font and style, is wider
// than the room the widget gives it; a word-wrapped label, taller than its
// height. Each is told with its window, its name and its text, so a failure
// says where to look.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolButton>
#include <optional>

#include "platform/ui/LetraAjustada.h"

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

// A label on one line and a push, check or radio button are measured as
// the program measures them when it fits their type to their width
// (platform/ui/LetraAjustada.h), so a caption it fitted is never reported
// here: the label's own size hint, the button's text and picture against
// the place its style draws them in.
inline Medida DeAncho(const zbt::ui::AnchoLeyenda& a) { return Medida{a.necesita, a.tiene}; }

inline std::optional<Medida> DeEtiqueta(const QLabel& l) {
  if (l.text().trimmed().isEmpty() || !l.pixmap().isNull()) return std::nullopt;
  if (l.wordWrap()) return Medida{l.heightForWidth(l.width()), l.height(), "height"};
  return DeAncho(zbt::ui::MedirLeyenda(l));
}

inline std::optional<Medida> DeBoton(const QAbstractButton& b) {
  if (b.text().trimmed().isEmpty()) return std::nullopt;
  if (const auto a = zbt::ui::MedirLeyenda(b, b.font())) return DeAncho(*a);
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

// "window > widget "text": needs N px of width, has M" for the caption of
// one widget that cuts it, shown or not; empty when it shows whole.
inline QString TextoCortado(const QWidget& w, const QString& ventana) {
  const auto m = textos_cortados::DeControl(w);
  if (!m || m->necesita <= m->tiene) return {};
  return QStringLiteral("%1 > %2 \"%3\": needs %4 px of %5, has %6")
      .arg(ventana, w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName(),
           textos_cortados::Texto(w))
      .arg(m->necesita)
      .arg(QString::fromLatin1(m->eje))
      .arg(m->tiene);
}

// The same for each shown caption of the window (the window itself
// included) that its widget cuts.
inline QStringList TextosCortados(QWidget& ventana) {
  QList<QWidget*> controles{&ventana};
  controles += ventana.findChildren<QWidget*>();
  QStringList cortados;
  for (QWidget* w : controles)
    if (w->isVisible())
      if (const QString c = TextoCortado(*w, ventana.windowTitle()); !c.isEmpty()) cortados << c;
  return cortados;
}

// Texts of every length from 1 to `hasta` characters, the pattern repeated:
// for a sweep over a caption whose type the program fits to its width, so
// that no length of a name or caption is left to chance.
inline QStringList TextosDeCadaLargo(const QString& patron, int hasta = 80) {
  QStringList textos;
  QString t;
  while (t.size() < hasta) t += patron;
  for (int largo = 1; largo <= hasta; ++largo) textos << t.left(largo);
  return textos;
}

// What is wrong with a caption the program fitted to its widget: nothing
// when it shows whole, nor when it is cut in the smallest type the fitting
// goes down to (no type it may take holds it); else the check's words.
inline QString AjusteCortado(const QWidget& w, const QString& ventana, double puntosMinimos = 6.0) {
  if (w.font().pointSizeF() == puntosMinimos) return {};
  return TextoCortado(w, ventana);
}

// AjusteCortado for a window's button given that caption: put on it in the
// type it inherits and fitted as the windows fit their buttons' captions.
inline QString AjusteCortadoCon(QAbstractButton& b, const QString& texto, const QString& ventana) {
  b.setFont(QFont());
  b.setText(texto);
  zbt::ui::AjustarLetraAlAncho(&b);
  return AjusteCortado(b, ventana);
}

}  // namespace zbt::test
