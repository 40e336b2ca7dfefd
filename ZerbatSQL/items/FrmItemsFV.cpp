#include "ZerbatSQL/items/FrmItemsFV.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "ZerbatSQL/items/ImprimirItems.h"

namespace {

bool EsCtrlP(const QKeyEvent* e) { return e->key() == Qt::Key_P && e->modifiers() == Qt::ControlModifier; }

}  // namespace

FrmItemsFV::FrmItemsFV(QWidget* parent) : FrmItemsTS(parent) {
  setObjectName(QStringLiteral("FrmItemsFV"));
  variante_.vistaCodigo = QStringLiteral("03ExistenciasGlbVentasCodigo");
  variante_.vistaBusqueda = QStringLiteral("03ExistenciasGlbVentasCD");
  variante_.columnaCodigo = QStringLiteral("CodProducto");
  variante_.venta = true;
  for (auto* marco : findChildren<QGroupBox*>())
    if (marco->title() == QStringLiteral("Total cotización: ")) marco->setTitle(QStringLiteral("Total: "));
}

// A line that could not be saved keeps the dialog open, so nothing is
// printed without it; a split the user leaves unsettled or the server
// refuses keeps it open too.
void FrmItemsFV::ImprimirDocumento() {
  if (ItemNuevo) cmdBD_Click(txtCodigo->text().trimmed().isEmpty() ? ComandoItems::Cancelar : ComandoItems::Guardar);
  if (ItemNuevo || ItemEditado) return;
  PagarParaImprimir(*this, ED());
}

void FrmItemsFV::keyPressEvent(QKeyEvent* e) {
  if (EsCtrlP(e)) {
    ImprimirDocumento();
    return;
  }
  FrmItemsTS::keyPressEvent(e);
}

// The boxes keep every other key to themselves; Ctrl+P is the dialog's.
bool FrmItemsFV::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress && EsCtrlP(static_cast<QKeyEvent*>(e))) {
    ImprimirDocumento();
    return true;
  }
  return FrmItemsTS::eventFilter(o, e);
}
