#pragma once
// The customer order item dialog "Insertar Items de Pedidos": the lines of
// an order in `itemssalidas` (quantity, unit value, packing unit). The
// product comes from the view "03ListaPedCltCodigo" (its list price, whole
// pesos, offered as the unit value of a new line), or from a barcode
// scanner when the user's setting "UsarLector" of the form code says so; the
// search list is the view "03ListaPedClt". Both run on the documents
// window's data environment with the client's price list TC.
#include "ZerbatSQL/items/FrmItemsPedidos.h"

class FrmItemsPC : public FrmItemsPedidos {
  Q_OBJECT
 public:
  explicit FrmItemsPC(QWidget* parent = nullptr);
  bool EstaEnLista(const QString& Codigo, const QString& QueryTEXT) override;

  std::uint8_t UsarLector = 0;

 protected:
  void AlCargar() override;
  zbt::recordset::RecordsetPtr AbrirBusqueda(const QString& Clausula) override;
  void CajaConFoco(int Index) override;
  QString MarcaTecleada(const QString& t) const override;
  void TrasNuevo() override { Mostrar(false); }

 private:
  bool CodigoDeBarras(QString& Codigo);
  void PrecioDeLista();
};
