/*
 * Makes option panels on first access and keeps them in cajas_, so later accesses return the same
 * box.
 */
#include "ZerbatSQL/forms/PanelesOpciones.h"

PanelesOpciones::PanelesOpciones(QWidget* padre, const char* const (&titulos)[kPaneles], Hacer hacer)
    : padre_(padre), titulos_(titulos), hacer_(std::move(hacer)) {}

QGroupBox* PanelesOpciones::operator[](std::size_t panel) const {
  QGroupBox*& caja = cajas_.at(panel);
  if (caja) return caja;
  caja = new QGroupBox(QString::fromUtf8(titulos_[panel]), padre_);
  caja->hide();
  // caja refers into cajas_ and is already set, so hacer_ can reach this panel again without
  // recursion.
  if (hacer_) hacer_(int(panel), caja);
  return caja;
}

std::vector<QGroupBox*> PanelesOpciones::Hechos() const {
  std::vector<QGroupBox*> hechos;
  for (QGroupBox* c : cajas_)
    if (c) hechos.push_back(c);
  return hechos;
}
