#pragma once
// The pick list of a product search, as the item dialogs, the counter window
// and the price checker offer it: the rows the search found, searched by
// their second column as the user types, handing back the first column.
#include <QString>
#include <functional>
#include <memory>

#include "platform/recordset/Recordset.h"

class QLineEdit;
class QWidget;
class OrigenFilas;
struct ContextoVentana;
namespace zbt::app {
class cCampos;
}

// False when the search found no rows (or none could be read): the user is
// told "No hay articulos que coincidan con el criterio de busqueda" and the
// focus goes back to the code box.
bool HayProductos(const zbt::recordset::RecordsetPtr& rs, QLineEdit* codigo);

// Shows the rows (columns by `anchos` in twips, or by `campos` when given)
// and answers whether the user picked one; `valor` then holds its code.
// `alElegir` runs while the rows still stand on the row picked. The rows are
// closed afterwards unless the list unloaded itself.
bool ElegirProducto(QWidget* padre, const ContextoVentana& contexto, const zbt::recordset::RecordsetPtr& rs,
                    const QString& anchos, const std::shared_ptr<zbt::app::cCampos>& campos,
                    const std::function<void()>& alElegir, QString& valor);
