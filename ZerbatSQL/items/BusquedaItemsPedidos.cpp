// The code box of the order and import dialogs: its keys, leaving it, the
// product form and the search list.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ZerbatSQL/items/FrmItemsPedidos.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/listas/ListaProductos.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "platform/ui/DialogService.h"

// Enter moves on while editing; while browsing it starts a new line.
void FrmItemsPedidos::EnterCodigo() {
  if (EnNuevo || EnEdicion)
    focusNextChild();
  else
    Ordenar(ComandoItems::Nuevo);
}

// Leaving the code box while editing: a code found loads its photos; one
// not found keeps the focus and opens the search by description once.
bool FrmItemsPedidos::ValidarCodigo() {
  if (!EnNuevo && !EnEdicion) return true;
  const QString texto = txtCodigo->text();
  if (texto == codigoValido_ && !texto.isEmpty()) return true;
  if (EstaEnLista(txtCodigo->text(), QString())) {
    codigoValido_ = txtCodigo->text();
    CargarFotos(codigoValido_);
    return true;
  }
  if (PresionoF1) return false;
  PresionoF1 = true;
  Buscar(false);
  PresionoF1 = false;
  return false;
}

void FrmItemsPedidos::Buscar(bool PorCodigo) {
  if (!EnNuevo && !EnEdicion) return;
  const QString w = ArmarWhereBusqueda(txtCodigo->text().trimmed(), PorCodigo ? QStringLiteral("IdProd") : QStringLiteral("NombreProd"),
                                       QStringLiteral("CONTIENE"))
                        .trimmed();
  const auto rs = AbrirBusqueda(w.left(5).toUpper() == QLatin1String("WHERE") ? w : QString());
  if (!rs) return;
  if (!HayProductos(rs, txtCodigo)) return;
  QString elegido;
  const bool antes = PresionoF1;
  PresionoF1 = true;
  const bool hay = ElegirProducto(this, contexto_, rs, variante_.anchosBusqueda, nullptr, {}, elegido);
  PresionoF1 = antes;
  if (hay) {
    PrecioLis = {};
    txtCodigo->setText(elegido);
  }
  txtCodigo->setFocus();
}
