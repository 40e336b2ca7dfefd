#pragma once
// The merchandise entry item dialog: the import dialog under its own name.
// Box 1 shows `CantCajas` when the entry's rows have it and `Cant` otherwise,
// and is written into the column it shows; box 7 shows `PesoKg`, the column
// it writes. A search the server refuses gets the error prompt (Retry runs
// it again; Abort or Ignore end it).
#include "ZerbatSQL/items/FrmItemsIMP.h"

class FrmItemsMI : public FrmItemsIMP {
  Q_OBJECT
 public:
  explicit FrmItemsMI(QWidget* parent = nullptr);
  // The column box 1 shows and writes.
  QString CampoCantidad() const { return variante_.cajas.front().columna; }

 protected:
  void AlCargar() override;
  zbt::recordset::RecordsetPtr AbrirBusqueda(const QString& Clausula) override;
};
