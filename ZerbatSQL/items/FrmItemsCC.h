#pragma once
// The container-services item dialog: the lines of a document that bills
// services on an import container (the opener's Conte), each a service whose
// description and price for that container come from the view
// "03ListaServiciosCodigo". It is the counter-sales dialog without scale,
// credit, auction prices or exchange rate: its fields start at the items
// section's second definition (the description, shown in place of the
// product label), a service is looked up only while a line is being added
// (it fills the description, the quantity 1, the container's price and the
// computed field), and its save checks the quantity, the stock
// of the service's category and the lowest price with exact amounts.
#include "ZerbatSQL/items/FrmItemsCT.h"

class FrmItemsCC : public FrmItemsCT {
  Q_OBJECT
 public:
  explicit FrmItemsCC(QWidget* parent = nullptr);

  void Mostrar(bool Limpiar) override;
  void EstadoBotones(const QString& Modo) override;
  void MostrarExistencias(const QString& Codigo) override;
  void Buscar(bool PorCodigo) override;
  void Campos_GotFocus(int Index) override;
  void Campos_KeyDown(int Index, ArgsTecla& a) override;
  void Campos_KeyPress(int Index, ArgsCaracter& a) override;

  // The discount limits as the company's parameters give them, exactly.
  zbt::vb::Currency LimiteNal, LimiteImp;
  // The service row of the last lookup; let go when the code changes.
  zbt::recordset::RecordsetPtr RsServicio;
  bool CambiandoTexto = false;

  // The largest discount allowed on this line: the customer type's, or the
  // origin's limit.
  zbt::vb::Decimal Limite() const;
  // The lowest unit price for a list price and a limit: never below 0, the
  // cost floor taking over below it.
  static zbt::vb::Currency Minimo(zbt::vb::Currency lista, const zbt::vb::Decimal& limite, zbt::vb::Currency costo);

 protected:
  bool LeerDocumento() override;
  void VincularCampo(Campo* c, const std::shared_ptr<zbt::app::cCampo>& cmp, int i) override;
  bool LeerProducto(const QString& Codigo) override;
  bool GuardarItem() override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void LlenarCampos();
  bool RevisarCantidadCC(zbt::vb::Currency q, zbt::vb::Currency q0);
  bool IvaEditado();
};
