#pragma once
// The import item dialog "Insertar Items de Entradas": the lines of an
// import purchase in `itemsentradas` (boxes, unit cost, packing unit, three
// measures and the weight), with the cubic subtotal of a line (boxes times
// the three measures). Any product code is accepted; the search offers only
// products of origin 'IMP'.
#include "ZerbatSQL/items/FrmItemsPedidos.h"

class FrmItemsIMP : public FrmItemsPedidos {
  Q_OBJECT
 public:
  explicit FrmItemsIMP(QWidget* parent = nullptr);
  bool EstaEnLista(const QString& Codigo, const QString& QueryTEXT) override;

 protected:
  FrmItemsIMP(const QString& clase, QWidget* parent);
  zbt::recordset::RecordsetPtr AbrirBusqueda(const QString& Clausula) override;
  // The search statement for the clause.
  static QString SqlBusqueda(const QString& Clausula);
};
