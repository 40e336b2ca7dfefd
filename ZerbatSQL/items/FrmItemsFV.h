#pragma once
// The sales item dialog "Insertar Items de Salidas" of invoices, quotations
// and exit orders: the transfer dialog's window and rules (four fixed boxes,
// the point's stock, its own statements on the documents window's data
// environment) over the lines of a sale. The product is looked up and
// searched through the counter dialog's views at the document's price list;
// a new line is offered the list price as its unit value, and each line
// carries its product's VAT rate when the document type handles VAT.
//
// Ctrl+P saves the line in hand (drops it when it has no code), settles a
// "MULTIPLE" payment's split against the document's total and hands the
// document back to be printed.
#include "ZerbatSQL/items/FrmItemsTS.h"

class FrmItemsFV : public FrmItemsTS {
  Q_OBJECT
 public:
  explicit FrmItemsFV(QWidget* parent = nullptr);

  void ImprimirDocumento();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
};
