#include "ZerbatSQL/items/FrmItemsDE.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>

#include "ZerbatSQL/items/NumerosItems.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Format.h"

FrmItemsDE::FrmItemsDE(const QString& clase, QWidget* parent) : FrmItemsFVC(parent) {
  setObjectName(clase);
  variante_.tabla = QStringLiteral("itemsentradas");
  variante_.llave = QStringLiteral("IdEntrada");
  variante_.vinculo = QStringLiteral("IdSal");
  // A purchase or an entry of goods is valued at the product's cost, which its
  // own line view offers as the unit value; a customer return and a receipt
  // by lots keep the sales view.
  variante_.vistaLinea = clase == QLatin1String("FrmItemsDE") ? QStringLiteral("01ExistenciasGlbEntradasCodigo")
                                                              : QStringLiteral("03ExistenciasGlbVentasCodigo");
  variante_.vistaBusqueda = QStringLiteral("03ExistenciasGlbVentasCD");
  variante_.columnaCodigo = QStringLiteral("CodProducto");
  variante_.entrada = true;
  // The box holds a product code, or a source line's ID where the section's view names lines.
  if (auto* etiqueta = findChild<QLabel*>(QStringLiteral("lblCodigo"))) {
    etiqueta->setText(QStringLiteral("Codigo:"));
    etiqueta->setGeometry(zbt::ui::twipsRect(1200, 330, 2100, 480));
    etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  auto* marco = new QGroupBox(QStringLiteral("Existencias: "), this);
  marco->setGeometry(zbt::ui::twipsRect(60, 2820, 4200, 3000));
  DGprod = new QTableView(marco);
  DGprod->setObjectName(QStringLiteral("DGprod"));
  DGprod->setGeometry(zbt::ui::twipsRect(60, 240, 4080, 2700));
  DGprod->verticalHeader()->hide();
  DGprod->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DGprod->setFocusPolicy(Qt::NoFocus);
  modeloExis_ = new QStandardItemModel(0, 2, this);
  modeloExis_->setHorizontalHeaderLabels({QStringLiteral("Puesto"), QStringLiteral("Existencia")});
  DGprod->setModel(modeloExis_);
  DGprod->setColumnWidth(0, zbt::ui::twipsToPixels(2000));
  DGprod->setColumnWidth(1, zbt::ui::twipsToPixels(1600));
}

bool FrmItemsDE::EstaEnLista(const QString& Codigo, const QString& QueryTEXT) {
  const bool hallado = FrmItemsFVC::EstaEnLista(Codigo, QueryTEXT);
  if (hallado)
    MostrarExistencias(CodigoArt);
  else
    modeloExis_->setRowCount(0);
  return hallado;
}

// The product's stock at each point; a view that cannot be opened leaves the grid empty.
void FrmItemsDE::MostrarExistencias(const QString& Codigo) {
  modeloExis_->setRowCount(0);
  const auto rs = AbrirVistaItems(Vistas(), EDSesion(), ED(), QStringLiteral("03ExistenciasPtosVentas"), {{QStringLiteral("CODIGO"), Codigo}});
  if (!rs || rs->recordCount() == 0) return;
  const int filas = int(rs->recordCount());
  modeloExis_->setRowCount(filas);
  rs->moveFirst();
  for (int fila = 0; fila < filas && !rs->eof(); ++fila, rs->moveNext()) {
    modeloExis_->setItem(fila, 0, new QStandardItem(rs->value(0).toString()));
    auto* exis = new QStandardItem(zbt::vb::Format(rs->value(1), QStringLiteral("##,##0")));
    exis->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    modeloExis_->setItem(fila, 1, exis);
  }
}
