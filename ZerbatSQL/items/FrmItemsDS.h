#pragma once
// The box-and-unit sales item dialog: the counter-sales dialog for documents
// sold by unit or by box and priced in the local currency or a foreign one.
// The document's currency, rate and sale mode and the items section's
// switches (stock control, credit control, quantities of zero) are read once
// as it loads and hold for every line entered while it is open. Its field
// controls are ZbtCampo bound to their definitions; the unit price shows in
// the document's currency format. What it does otherwise is FrmItemsCT's:
// it overrides only the steps that differ (the lookup and the focus in
// FrmItemsDS.cpp, the save in GuardarItemDS.cpp).
//
// A foreign-currency document whose rate is 1 (or has none) asks whether to
// go on with it; No closes the dialog at once, with nothing written.
#include "ZerbatSQL/items/FrmItemsCT.h"

class FrmItemsDS : public FrmItemsCT {
  Q_OBJECT
 public:
  explicit FrmItemsDS(QWidget* parent = nullptr);

  std::uint8_t Moneda = 1;  // 1: the local currency
  QString TipoES = QStringLiteral("PORUND");
  QString FormatoPrecio = QStringLiteral("Currency");
  bool ControlExis = false, ControlCxC = false, PermitirCN = false;
  // The product row of the last lookup, read by the fields the view fills;
  // after a barcode step that found no product, or several, its rows instead.
  zbt::recordset::RecordsetPtr RsProducto;

 protected:
  bool LeerDocumento() override;
  void VincularCampo(Campo* c, const std::shared_ptr<zbt::app::cCampo>& cmp, int i) override;
  bool LeerProducto(const QString& Codigo) override;
  void ValorInicial(Campo* c, zbt::app::cCampo& cmp) override;
  void LeerLinea(LineaItem& linea) override;
  bool RevisarExistencia(const LineaItem& linea, zbt::vb::Currency& faltante) override;
  zbt::vb::Currency NetoDeLinea(zbt::vb::Currency valorUnit, zbt::vb::Currency dto) const override;
  bool RevisarPrecios(zbt::vb::Currency neto) override;
  void DevolverPrecio(zbt::vb::Currency precio) override;
  void CompletarEdicion() override;
  bool AvisaSinIva() const override;
  bool ControlaCredito() const override { return ControlCxC; }
  void ConsultaDeBarras(const zbt::recordset::RecordsetPtr& rs) override { RsProducto = rs; }

 private:
  bool EnMonedaLocal() const { return Moneda == 1; }
  zbt::vb::Currency CantidadAnterior();
  zbt::vb::Currency PrecioExtranjero();
};
