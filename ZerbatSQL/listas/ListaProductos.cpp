/*
 * Turns the recordset of a product search into a pick: one function checks for rows and reports an
 * empty search, the other runs OrigenFilas over them and copies its answer out.
 */
#include "ZerbatSQL/listas/ListaProductos.h"

#include <QLineEdit>

#include "ZerbatSQL/listas/OrigenFilas.h"
#include "platform/ui/DialogService.h"

bool HayProductos(const zbt::recordset::RecordsetPtr& rs, QLineEdit* codigo) {
  if (rs && rs->recordCount() > 0) return true;
  zbt::ui::message(QStringLiteral("No hay articulos que coincidan con el criterio de busqueda"), zbt::ui::Buttons::Ok,
                   zbt::ui::Icon::Information, QStringLiteral("Intente con otro codigo"));
  if (codigo) codigo->setFocus();
  return false;
}

bool ElegirProducto(QWidget* padre, const ContextoVentana& contexto, const zbt::recordset::RecordsetPtr& rs,
                    const QString& anchos, const std::shared_ptr<zbt::app::cCampos>& campos,
                    const std::function<void()>& alElegir, QString& valor) {
  OrigenFilas lista(padre);
  lista.RecibirContexto(contexto);
  lista.AncColS = anchos;
  lista.ColBus = 2;
  lista.ColDep = 1;
  lista.datOrigen = rs;
  // Without definitions the window keeps its own empty cCampos, so anchos governs the columns.
  if (campos) lista.Campos = campos;
  lista.exec();
  const bool elegido = lista.DevolvioDato;
  if (elegido) {
    if (alElegir) alElegir();
    valor = lista.ValorDev;
  }
  // Descargado marks an opening that failed, and then rs is left as it is.
  if (!lista.Descargado) rs->close();
  return elegido;
}
