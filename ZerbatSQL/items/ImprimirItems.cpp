/*
 * Runs the payment split for the parent's Total, or zero without a parent, and accepts the dialog
 * only after it succeeds.
 */
#include "ZerbatSQL/items/ImprimirItems.h"

#include "ZerbatSQL/accounting/MediosPago.h"
#include "ZerbatSQL/documents/DialogoItems.h"

bool PagarParaImprimir(DialogoItems& d, zbt::ado::ZbtADO& ed) {
  const zbt::vb::Currency total = d.FrmPadre ? d.FrmPadre->SubTotal(QStringLiteral("Total")) : zbt::vb::Currency();
  if (!CapturarMediosPago(ed, d.Llave.toString(), total, d.VariableFP)) return false;
  d.Imprimir = true;
  d.accept();
  return true;
}
