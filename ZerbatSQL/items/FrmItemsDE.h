#pragma once
// The entry item dialog "Insertar Items de Entradas" of purchases, entry
// orders, customer returns (FrmItemsDC) and warehouse receipts by lots
// (FrmItemsEB): the container-goods sale dialog's window, field area and
// rules over the lines of an entry (itemsentradas, each keyed by the
// document's key and the counter "itemsentradas"), with the stock per point
// of the product in hand ("Existencias", the view "03ExistenciasPtosVentas").
// The product is looked up and searched by the items section's VistaVal and
// VistaLst; when it names none, a purchase or entry (FrmItemsDE) looks its
// product up by "01ExistenciasGlbEntradasCodigo", which offers the product's
// cost as the unit value, and the others by the counter dialog's product
// view, which offers the list price; all search the counter's list. A
// VistaVal naming source lines (one that gives SALDO) makes the code box a
// source line's ID: the section field IdSal takes it and the quantity is
// capped by what is left of it. A line that already went into the product's
// cost ("CO" and "FC") stays as it is, and a save on those reviews the
// product's sale prices ("02_020").
#include "ZerbatSQL/items/FrmItemsFVC.h"

class QStandardItemModel;
class QTableView;

class FrmItemsDE : public FrmItemsFVC {
  Q_OBJECT
 public:
  // The class name it is made by: "FrmItemsDE", "FrmItemsDC" or "FrmItemsEB".
  explicit FrmItemsDE(const QString& clase, QWidget* parent = nullptr);

  bool EstaEnLista(const QString& Codigo, const QString& QueryTEXT) override;
  void MostrarExistencias(const QString& Codigo);

  QTableView* DGprod = nullptr;

 private:
  QStandardItemModel* modeloExis_ = nullptr;
};
