/*
 * Keeps a growing row of field controls, with their positions stored in twips beside them. Element
 * 0 comes from the caller and serves as the pattern for those Cargar makes through the factory.
 * Setters change the stored place first and then colocar converts it to pixels, so reading a place
 * back gives the value set and not a rounded one.
 */
#include "ZerbatSQL/toolbar/MatrizCampos.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

#include "ZerbatSQL/controls/Campo.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

using zbt::ui::pixelsToTwips;
using zbt::ui::twipsToPixels;

MatrizCampos::MatrizCampos(Campo* modelo, Fabrica fabrica) : fabrica_(std::move(fabrica)) {
  if (!fabrica_) fabrica_ = [](QWidget* padre) { return new Campo(padre); };
  const QRect g = modelo->geometry();
  // The stored width stays 0 because Width asks the control itself.
  elementos_.push_back({modelo, QRect(pixelsToTwips(g.x()), pixelsToTwips(g.y()), 0, pixelsToTwips(g.height())), 0});
}

const MatrizCampos::Elemento& MatrizCampos::elemento(int i) const {
  if (i < 0 || i >= Count())
    throw zbt::vb::VbError(340, QStringLiteral("El elemento %1 de la matriz de controles no existe").arg(i));
  return elementos_[size_t(i)];
}
MatrizCampos::Elemento& MatrizCampos::elemento(int i) {
  // Reuses the range check of the const overload; the cast is valid because this object is not
  // const here.
  return const_cast<Elemento&>(static_cast<const MatrizCampos*>(this)->elemento(i));
}

Campo& MatrizCampos::operator()(int i) const { return *elemento(i).control; }

// Elements load without gaps. With Count() at 3, Cargar(3) succeeds, Cargar(1) raises 360 and
// Cargar(5) raises 340 through elemento(4).
Campo& MatrizCampos::Cargar(int i) {
  if (i < Count()) throw zbt::vb::VbError(360, QStringLiteral("El elemento %1 ya está cargado").arg(i));
  if (i > Count()) elemento(i - 1);  // raises: the element before it is missing
  const Elemento& modelo = elementos_.front();
  Campo* c = fabrica_(modelo.control->parentWidget());
  // Tab goes from field to field in the array's order: the new field's
  // boxes follow those of the field before it, ahead of whatever its window
  // made after the first field (the detail grid of a master-detail window).
  Campo* antes = elementos_.back().control;
  QWidget::setTabOrder(antes->Casilla(), c->txtCampo());
  QWidget::setTabOrder(c->txtCampo(), c->Casilla());
  c->setVisible(false);
  c->setAnchoTit(modelo.control->AnchoTit());
  c->setAnchoTxt(modelo.control->AnchoTxt());
  c->setAnchoDes(modelo.control->AnchoDes());
  c->setEstilo(modelo.control->Estilo());
  // push_back may move the vector's storage, so the modelo reference must not be used after this
  // line.
  elementos_.push_back({c, modelo.lugar, 0});
  colocar(elementos_.back());
  return *c;
}

int MatrizCampos::Width(int i) const { return elemento(i).control->AnchoControl(); }

void MatrizCampos::colocar(Elemento& e) {
  const QRect& l = e.lugar;
  e.control->move(twipsToPixels(l.left()), twipsToPixels(l.top()));
  // A height of zero or less leaves the control's own height alone.
  if (l.height() > 0) e.control->resize(e.control->width(), twipsToPixels(l.height()));
}

void MatrizCampos::setTop(int i, int twips) {
  Elemento& e = elemento(i);
  e.lugar.moveTop(twips);
  colocar(e);
}
void MatrizCampos::setLeft(int i, int twips) {
  Elemento& e = elemento(i);
  e.lugar.moveLeft(twips);
  colocar(e);
}
void MatrizCampos::setHeight(int i, int twips) {
  Elemento& e = elemento(i);
  e.lugar.setHeight(twips);
  colocar(e);
}
// Only stores the value; the actual focus chain is the one set in Cargar.
void MatrizCampos::setTabIndex(int i, int orden) { elemento(i).tabIndex = orden; }
