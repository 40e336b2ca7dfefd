#include "ZerbatSQL/items/FrmItemsDE.h"

#include <QLabel>

#include "platform/ui/Twips.h"

FrmItemsDE::FrmItemsDE(const QString& clase, QWidget* parent) : FrmItemsFVC(parent) {
  setObjectName(clase);
  variante_.tabla = QStringLiteral("itemsentradas");
  variante_.llave = QStringLiteral("IdEntrada");
  variante_.vinculo = QStringLiteral("IdSal");
  variante_.vistaLinea = QStringLiteral("03ExistenciasGlbVentasCodigo");
  variante_.vistaBusqueda = QStringLiteral("03ExistenciasGlbVentasCD");
  variante_.columnaCodigo = QStringLiteral("CodProducto");
  variante_.entrada = true;
  // The box holds a product code, or a source line's ID where the section's view names lines.
  if (auto* etiqueta = findChild<QLabel*>(QStringLiteral("lblCodigo"))) {
    etiqueta->setText(QStringLiteral("Codigo:"));
    etiqueta->setGeometry(zbt::ui::twipsRect(1200, 330, 2100, 480));
    etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
}
