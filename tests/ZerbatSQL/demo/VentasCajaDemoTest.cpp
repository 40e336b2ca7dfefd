// The demo's export sale by box in dollars as its manager works it: from the
// launcher the sale opens, "Items" brings the box-and-unit item dialog over
// it, and three boxes of a product are typed key by key and saved; the line
// is read back with the test's own SQL.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "VentanaModal.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/items/FrmItemsDS.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"

using zbt::test::OpcionLanzador;
using zbt::test::ProgramaDemo;

TEST_F(ProgramaDemo, ElGerenteVendeTresCajasEnDolares) {
  Entrar("GERENTE");
  const QList<QWidget*> antes = Hijas();
  for (const OpcionLanzador& o : zbt::test::OpcionesDe(*Menu()))
    if (o.titulo == QStringLiteral("Ventas por Caja en Dolares") && !o.reporte) Menu()->ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
  QCoreApplication::processEvents();
  frmDocumentosES* v = nullptr;
  for (QWidget* h : Hijas())
    if (!antes.contains(h)) v = qobject_cast<frmDocumentosES*>(h);
  ASSERT_TRUE(v) << "the launcher opens the sales by box";
  v->Botones->cmdBD_Click(ComandoBarra::Ultimo);
  const QString id = zbt::ado::ValorSQL(v->Botones->IdRS.toString());
  ASSERT_EQ(sql_->scalar("SELECT CONCAT(Moneda, '|', TasaCambio, '|', TipoES) FROM documentossalida WHERE IdDocSal = " + id),
            "2|4000.000000|PORCAJA");
  v->Botones->cmdBD_Click(ComandoBarra::Editar);

  bool visto = false;
  zbt::test::AlMostrarse<FrmItemsDS> usuario([&](FrmItemsDS& d) {
    visto = true;
    d.activateWindow();
    EXPECT_EQ(d.txtCodigo->text(), "HER001");
    EXPECT_EQ(d.FormatoPrecio, "##,###.###0");
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    ASSERT_TRUE(d.ItemNuevo);
    QTest::keyClicks(d.txtCodigo, "her002");
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    EXPECT_EQ(d.PrecioLis.toString().toStdString(), "2.475") << "its list-2 price in dollars";
    // Boxes, then Enter through the price, the discount and the units per box.
    QLineEdit* cajas = d.Campos[2]->findChild<QLineEdit*>();
    ASSERT_TRUE(cajas);
    cajas->selectAll();
    QTest::keyClicks(cajas, "3");
    for (int i = 2; i <= 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QApplication::processEvents();
    }
    EXPECT_EQ(d.Campos[5]->Texto().toDouble(), 12.0) << "the product's box";
    QTest::mouseClick(d.cmdBD[7], Qt::LeftButton);
    EXPECT_FALSE(d.ItemNuevo);
    QTest::mouseClick(d.cmdBD[8], Qt::LeftButton);
  });
  QTest::mouseClick(v->CmdItems, Qt::LeftButton);
  EXPECT_TRUE(visto && usuario.mostrada());
  EXPECT_EQ(sql_->rows("SELECT CodProducto, CantCajas, UndEmp, Cant, ValorUnit FROM itemssalidas WHERE DocRelacionado = " + id +
                       " ORDER BY Orden").join(",").toStdString(),
            "HER001|2.00|6.0000|12.0000|14.9750,HER002|3.00|12.0000|36.0000|2.4750");
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join("\n").toStdString();
}
