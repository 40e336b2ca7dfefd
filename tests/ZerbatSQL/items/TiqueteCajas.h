#pragma once
// The company of TiqueteItems (TAL-5 listed at 100.00, cost 50.00, 5 in
// stock at the active point and 20 in all, a box of 12; ticket "01-9" with
// no lines) seen through the box-and-unit sale definition: the ticket's
// currency, rate and sale mode set by each test, the items section's
// switches and fields changed in the definition's text, and the box-and-unit
// item dialog opened by the documents window's own opener.
#include "TiqueteItems.h"
#include "ZerbatSQL/items/FrmItemsDS.h"

namespace zbt::test {

class TiqueteCajas : public TiqueteItems {
 protected:
  QString etiqueta() const override { return QStringLiteral("itc"); }

  void SetUp() override {
    TiqueteItems::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"UPDATE productos SET UndEmpaque = 12 WHERE IdProd = 'TAL-5'"});
  }

  // The document's header: its currency, rate and sale mode.
  void Documento(int moneda, const QString& tasa, const QString& tipoES = QStringLiteral("'PORCAJA'")) {
    Preparar({QStringLiteral("UPDATE documentossalida SET Moneda = %1, TasaCambio = %2, TipoES = %3 WHERE IdDocSal = '01-9'")
                  .arg(moneda)
                  .arg(tasa, tipoES)});
  }

  // The ticket window over the box-and-unit definition (the local-currency
  // documents too), each replacement made in its text; the items section's
  // switches as given.
  std::unique_ptr<frmDocumentosES> AbrirCajas(const QString& switches = QStringLiteral("ControlExis = -1\r\nControlCxC = -1"),
                                              const QList<std::pair<QString, QString>>& cambios = {}) {
    // The ticket of the company seen as the sale it is.
    QList<std::pair<QString, QString>> todos = {
        {QStringLiteral("TipoDocumento = 'VX'"), QStringLiteral("TipoDocumento = 'TV'")},
        {QStringLiteral("NORMAL ¬  ¬ VX ¬"), QStringLiteral("NORMAL ¬  ¬ TV ¬")},
        {QStringLiteral("ControlExis               = -1\r\nControlCxC                = 0\r\nPermitirCN                = 0"),
         switches}};
    todos += cambios;
    return AbrirDefinicion(QStringLiteral("P0317"), todos);
  }

  // "Items" pressed; the action works the box-and-unit dialog while it is up.
  void ItemsDS(frmDocumentosES& v, const std::function<void(FrmItemsDS&)>& accion) {
    Items(v, [&](FrmItemsCT& d) {
      auto* ds = qobject_cast<FrmItemsDS*>(&d);
      ASSERT_TRUE(ds) << "the definition opens the box-and-unit dialog";
      accion(*ds);
    });
  }

  // The field control takes the focus as from a click or a Tab.
  static void Entrar(FrmItemsDS& d, int i) {
    d.Campos[i]->findChild<QLineEdit*>()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }

  // A new line of that code; boxes, unit price and discount as typed (the
  // units per box come from the product view as the field gets the focus).
  static void Cajas(FrmItemsDS& d, const QString& codigo, const QString& cajas, const QString& precio,
                    const QString& dto = QStringLiteral("0")) {
    NuevaLinea(d, codigo);
    Teclear(d.Campos[2]->txtCampo(), cajas);
    Entrar(d, 3);
    Teclear(d.Campos[3]->txtCampo(), precio);
    Teclear(d.Campos[4]->txtCampo(), dto);
    Entrar(d, 5);
  }
};

}  // namespace zbt::test
