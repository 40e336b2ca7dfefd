#include "platform/ui/LetraAjustada.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace zbt::ui {

namespace {

// The button as its style is asked to draw it, in the type `letra`.
QStyleOptionButton OpcionBoton(const QAbstractButton& b, const QFont& letra) {
  QStyleOptionButton o;
  o.initFrom(&b);
  o.fontMetrics = QFontMetrics(letra);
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

// The text as the style draws it: the '&' of a mnemonic takes no room, and
// blanks at its end show nothing.
int AnchoTexto(const QFont& letra, const QString& texto) {
  QString t = texto;
  while (t.endsWith(u' ')) t.chop(1);
  return QFontMetrics(letra).size(Qt::TextShowMnemonic, t).width();
}

// The type, from `letra` down half a point at a time to the floor, that
// `cabe` accepts; false when the first one did (or the type is set in
// pixels, left as it is).
template <class Cabe>
bool LetraQueCabe(QFont& letra, double puntosMinimos, Cabe cabe) {
  if (letra.pointSizeF() <= 0) return false;
  bool cambio = false;
  while (!cabe(letra) && letra.pointSizeF() - 0.5 >= puntosMinimos) {
    letra.setPointSizeF(letra.pointSizeF() - 0.5);
    cambio = true;
  }
  return cambio;
}

}  // namespace

AnchoLeyenda MedirLeyenda(const QLabel& etiqueta) { return {etiqueta.sizeHint().width(), etiqueta.width()}; }

std::optional<AnchoLeyenda> MedirLeyenda(const QAbstractButton& boton, const QFont& letra) {
  QStyle::SubElement contenido;
  if (qobject_cast<const QPushButton*>(&boton)) contenido = QStyle::SE_PushButtonContents;
  else if (qobject_cast<const QCheckBox*>(&boton)) contenido = QStyle::SE_CheckBoxContents;
  else if (qobject_cast<const QRadioButton*>(&boton)) contenido = QStyle::SE_RadioButtonContents;
  else return std::nullopt;
  const QStyleOptionButton o = OpcionBoton(boton, letra);
  const int icono = boton.icon().isNull() ? 0 : boton.iconSize().width() + 4;
  return AnchoLeyenda{AnchoTexto(letra, boton.text()) + icono, boton.style()->subElementRect(contenido, &o, &boton).width()};
}

void AjustarLetraAlAncho(QAbstractButton* boton, double puntosMinimos) {
  QFont letra = boton->font();
  const auto cabe = [boton](const QFont& f) {
    const auto m = MedirLeyenda(*boton, f);
    return !m || m->Cabe();
  };
  if (!LetraQueCabe(letra, puntosMinimos, cabe)) return;
  boton->setFont(letra);
  boton->setToolTip(boton->toolTip().isEmpty() ? boton->text() : boton->toolTip());
}

// The label is measured wearing each type in turn: its size hint is what it
// draws.
void AjustarLetraAlAncho(QLabel* etiqueta, const QFont& letraPropia, double puntosMinimos) {
  QFont letra = letraPropia;
  LetraQueCabe(letra, puntosMinimos, [etiqueta](const QFont& f) {
    etiqueta->setFont(f);
    return MedirLeyenda(*etiqueta).Cabe();
  });
  etiqueta->setFont(letra);
}

}  // namespace zbt::ui
