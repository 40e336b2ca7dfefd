// The demo's sales invoice and purchase invoice as the manager works their
// lines: each opened from the launcher, "Items" brings the sales dialog and
// the entry dialog, a product code typed in lower case is looked up and a
// line added; the lines are read back with the test's own SQL.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "LineasDemo.h"
#include "VentanaModal.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/items/AreaCampos.h"
#include "ZerbatSQL/items/FrmItemsDE.h"
#include "ZerbatSQL/items/FrmItemsFV.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"

namespace {

class ItemsVentaEntrada : public zbt::test::LineasDemo {
 protected:
  // The launcher's option of that title, opened on its last document in edit mode.
  frmDocumentosES* AbrirEditando(const QString& titulo) {
    frmDocumentosES* v = AbrirUltimo(titulo);
    if (v) v->Botones->cmdBD_Click(ComandoBarra::Editar);
    return v;
  }
};

}  // namespace

TEST_F(ItemsVentaEntrada, ElGerenteAgregaItemsAUnaFacturaDeVentaYAUnaDeCompra) {
  Entrar("GERENTE");
  // A sale and a purchase of their own, last in their lists, that no other
  // document came from.
  const QString mes = *sql_->scalar("SELECT MAX(Mes) FROM documentossalida");
  ASSERT_TRUE(sql_->exec("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto) VALUES "
                         "('ZZ-9', 'FV', '9', '800100200E', 1, '" + mes + "', 0)"));
  ASSERT_TRUE(sql_->exec("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto) VALUES "
                         "('ZZ-9', 'FC', '9', '900777888E', 1, '" + mes + "', 0)"));
  frmDocumentosES* venta = AbrirEditando(QStringLiteral("Facturas de Venta"));
  ASSERT_TRUE(venta) << "the launcher opens the sales invoices";
  const QString lineasVenta =
      "SELECT COUNT(*) FROM itemssalidas WHERE DocRelacionado = " + zbt::ado::ValorSQL(venta->Botones->IdRS.toString());
  const QString antesVenta = *sql_->scalar(lineasVenta);
  bool visto = false;
  zbt::test::AlMostrarse<FrmItemsFV> fv([&](FrmItemsFV& d) {
    visto = true;
    QTest::mouseClick(d.cmdBD[4], Qt::LeftButton);
    QTest::keyClicks(d.txtCodigo, "her001");
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    EXPECT_FALSE(d.lblProducto->text().isEmpty());
    d.txtCampo[1]->setText("1");
    QTest::mouseClick(d.cmdBD[7], Qt::LeftButton);
    EXPECT_FALSE(d.ItemNuevo);
    QTest::mouseClick(d.cmdBD[8], Qt::LeftButton);
  });
  QTest::mouseClick(venta->CmdItems, Qt::LeftButton);
  EXPECT_TRUE(visto && fv.mostrada());
  EXPECT_EQ(sql_->scalar(lineasVenta)->toInt(), antesVenta.toInt() + 1);
  venta->Botones->cmdBD_Click(ComandoBarra::Cancelar);

  frmDocumentosES* compra = AbrirEditando(QStringLiteral("Facturas de Compra"));
  ASSERT_TRUE(compra) << "the launcher opens the purchase invoices";
  const QString lineasCompra =
      "SELECT COUNT(*) FROM itemsentradas WHERE DocRelacionado = " + zbt::ado::ValorSQL(compra->Botones->IdRS.toString());
  const QString antesCompra = *sql_->scalar(lineasCompra);
  visto = false;
  zbt::test::AlMostrarse<FrmItemsDE> de([&](FrmItemsDE& d) {
    visto = true;
    QTest::mouseClick(d.cmdBD[4], Qt::LeftButton);
    QTest::keyClicks(d.txtCodigo, "her001");
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    EXPECT_FALSE(d.lblProducto->text().isEmpty());
    d.Area->Control(QStringLiteral("ValorUnit"))->setTexto(QStringLiteral("100"));
    // The price review a purchase asks for is left as it was.
    zbt::test::AlMostrarse<dlgAutorizar> revisar([](dlgAutorizar& a) { a.reject(); });
    QTest::mouseClick(d.cmdBD[7], Qt::LeftButton);
    EXPECT_FALSE(d.EnNuevo);
    QTest::mouseClick(d.cmdBD[8], Qt::LeftButton);
  });
  QTest::mouseClick(compra->CmdItems, Qt::LeftButton);
  EXPECT_TRUE(visto && de.mostrada());
  EXPECT_EQ(sql_->scalar(lineasCompra)->toInt(), antesCompra.toInt() + 1);
  compra->Botones->cmdBD_Click(ComandoBarra::Cancelar);
}
