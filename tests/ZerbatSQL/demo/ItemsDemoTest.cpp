// The demo's counter ticket as its manager works its lines: from the
// launcher the ticket opens, "Items" brings the counter-sales item dialog
// over it, a product code typed in lower case is looked up with its stock
// per point, and a line is deleted; the ticket's lines are read back with
// the test's own SQL.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "VentanaModal.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"

using zbt::test::OpcionLanzador;
using zbt::test::ProgramaDemo;

TEST_F(ProgramaDemo, ElGerenteTrabajaLosItemsDeUnTiquete) {
  Entrar("GERENTE");
  const QList<QWidget*> antes = Hijas();
  for (const OpcionLanzador& o : zbt::test::OpcionesDe(*Menu()))
    if (o.titulo == QStringLiteral("Tiquetes de Venta") && !o.reporte) Menu()->ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
  QCoreApplication::processEvents();
  frmDocumentosES* v = nullptr;
  for (QWidget* h : Hijas())
    if (!antes.contains(h)) v = qobject_cast<frmDocumentosES*>(h);
  ASSERT_TRUE(v) << "the launcher opens the tickets";
  v->Botones->cmdBD_Click(ComandoBarra::Ultimo);
  const QString id = v->Botones->IdRS.toString();
  const QString lineas = "SELECT GROUP_CONCAT(CodProducto ORDER BY Orden) FROM itemssalidas WHERE DocRelacionado = " + zbt::ado::ValorSQL(id);
  ASSERT_EQ(sql_->scalar(lineas), "HER001,ELE001");
  v->Botones->cmdBD_Click(ComandoBarra::Editar);

  bool visto = false;
  zbt::test::AlMostrarse<FrmItemsCT> usuario([&](FrmItemsCT& d) {
    visto = true;
    EXPECT_EQ(d.txtCodigo->text(), "HER001");
    // Enter in browsing starts a line; the code is typed and looked up.
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    EXPECT_TRUE(d.ItemNuevo);
    QTest::keyClicks(d.txtCodigo, "ele001");
    EXPECT_EQ(d.txtCodigo->text(), "ELE001");
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    EXPECT_FALSE(d.lblProducto->text().isEmpty());
    EXPECT_GT(d.DGprod->model()->rowCount(), 0) << "its stock per point";
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.ItemNuevo);
    // The last line deleted.
    QTest::mouseClick(d.cmdBD[3], Qt::LeftButton);
    dialogos().answer(zbt::ui::Answer::Yes, "Esta seguro que desea eliminar el Item seleccionado");
    QTest::mouseClick(d.cmdBD[9], Qt::LeftButton);
    EXPECT_EQ(d.Panel(1), "1 / 1");
    QTest::mouseClick(d.cmdBD[8], Qt::LeftButton);
  });
  // A click where the button shows reaches the button, nothing lies over it.
  EXPECT_EQ(v->CmdItems->parentWidget()->childAt(v->CmdItems->geometry().center()), v->CmdItems);
  QTest::mouseClick(v->CmdItems, Qt::LeftButton);
  EXPECT_TRUE(visto && usuario.mostrada());
  EXPECT_EQ(sql_->scalar(lineas), "HER001");
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  EXPECT_EQ(Textos(), QStringList{"Esta seguro que desea eliminar el Item seleccionado"}) << "no other prompt on the way";
}
