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

// F11 the search, F2 edit, F3 and F6 the product form (editing) or new and
// edit (browsing), Enter; letters are typed in capitals.
bool FrmItemsPedidos::TeclaCodigo(QKeyEvent* k) {
  const bool edicion = EnNuevo || EnEdicion;
  const bool modificador = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  switch (k->key()) {
    case Qt::Key_F11:
      if (edicion) Buscar(modificador);
      return true;
    case Qt::Key_F2:
      Ordenar(5);
      return true;
    case Qt::Key_F3:
    case Qt::Key_F6: {
      const int modo = k->key() == Qt::Key_F3 ? 1 : 2;
      if (edicion)
        AbrirProducto(modo);
      else
        Ordenar(modo == 1 ? 4 : 5);
      return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (edicion)
        focusNextChild();
      else
        Ordenar(4);
      return true;
    default:
      break;
  }
  const QString t = k->text();
  if (t.size() == 1 && t[0] >= u'a' && t[0] <= u'z' && !txtCodigo->isReadOnly()) {
    txtCodigo->insert(t.toUpper());
    cmdBD[7]->setDefault(false);
    PresionoF1 = false;
    codigoValido_.clear();
    return true;
  }
  return false;
}

// The product form "C0705" for a new product (1) or the typed one (2); the
// code it hands back goes to the code box.
void FrmItemsPedidos::AbrirProducto(int Modo) {
  PresionoF1 = true;
  QString clase = QStringLiteral("FrmNR"), devuelto;
  if (OpenNR(QStringLiteral("C0705"), clase, devuelto, Modo, txtCodigo->text())) {
    txtCodigo->setText(devuelto);
    codigoValido_.clear();
  }
  PresionoF1 = false;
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
