// The demo's transfer and container-services documents as their manager
// works their lines: from the launcher the document opens, "Items" brings
// its dialog, and a line is added, edited and deleted; the lines are read
// back with the test's own SQL.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "LineasDemo.h"
#include "VentanaModal.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/items/FrmItemsCC.h"
#include "ZerbatSQL/items/FrmItemsTS.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"

namespace {

// Drives the item dialogs of a transfer and of a container-services document through the same
// round: add a line, edit it, delete it. Each test opens the last document, starts editing and
// registers a callback that works the dialog once the Items button shows it. After every save the
// lines are read back by SQL and compared as text, and at the end they must match the starting
// lines.
class DemoItems : public zbt::test::LineasDemo {
 protected:
  // Hides the base method of the same name, hence the qualified call. The casts to DOUBLE drop
  // trailing zeros, so a price reads as 1250.5 whatever the column's scale.
  QString Lineas(const QString& id) { return LineasDemo::Lineas(QStringLiteral("CodProducto, CAST(Cant AS DOUBLE), CAST(ValorUnit AS DOUBLE)"), id); }
};

TEST_F(DemoItems, ElGerenteTrabajaLasLineasDeUnTraslado) {
  Entrar("GERENTE");
  frmDocumentosES* v = AbrirUltimo(QStringLiteral("Traslados Salida"));
  ASSERT_TRUE(v) << "the launcher opens the transfers";
  const QString id = v->Botones->IdRS.toString();
  const QString antes = Lineas(id);
  // The product with most stock at the manager's point.
  const QString codigo = sql_->scalar("SELECT CodProducto FROM existencias WHERE Puesto = 0 GROUP BY CodProducto "
                                      "ORDER BY SUM(EntPAP - SalPAP) DESC LIMIT 1").value_or(QString());
  // A query without rows becomes an empty string, which stops the test here before a blank code is
  // typed.
  ASSERT_FALSE(codigo.isEmpty());
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  bool visto = false;
  // Must exist before the Items click below, which triggers it. A failed ASSERT inside leaves only
  // the lambda, so the checks after the click still run.
  zbt::test::AlMostrarse<FrmItemsTS> usuario([&](FrmItemsTS& d) {
    visto = true;
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    ASSERT_TRUE(d.ItemNuevo);
    QTest::keyClicks(d.txtCodigo, codigo.toLower());
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    EXPECT_FALSE(d.lblProducto->text().isEmpty());
    QTest::keyClicks(d.txtCampo[1], "1");
    QTest::keyClick(d.txtCampo[1], Qt::Key_Return);
    // Selecting first makes the typed price replace any text already in the field.
    d.txtCampo[2]->selectAll();
    QTest::keyClicks(d.txtCampo[2], "1250.5");
    QTest::mouseClick(d.cmdBD[7], Qt::LeftButton);
    EXPECT_FALSE(d.ItemNuevo);
    // The separator appears only if the document already had lines: with none, the expected text
    // is just the code followed by 1 1250.5.
    EXPECT_EQ(Lineas(id), (antes.isEmpty() ? QString() : antes + " | ") + codigo + " 1 1250.5");
    // The new line (the last) edited, then deleted.
    QTest::keyClick(d.txtCodigo, Qt::Key_F2);
    // Without the selection the 2 would be typed beside the existing 1 instead of replacing it.
    d.txtCampo[1]->selectAll();
    QTest::keyClicks(d.txtCampo[1], "2");
    QTest::mouseClick(d.cmdBD[7], Qt::LeftButton);
    EXPECT_EQ(Lineas(id), (antes.isEmpty() ? QString() : antes + " | ") + codigo + " 2 1250.5");
    dialogos().answer(zbt::ui::Answer::Yes, "Esta seguro que desea eliminar el Item seleccionado");
    QTest::mouseClick(d.cmdBD[9], Qt::LeftButton);
    QTest::mouseClick(d.cmdBD[8], Qt::LeftButton);
  });
  QTest::mouseClick(v->CmdItems, Qt::LeftButton);
  EXPECT_TRUE(visto && usuario.mostrada());
  // Compared before Cancelar, so the match comes from deleting the line and not from cancelling
  // the edit.
  EXPECT_EQ(Lineas(id), antes);
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  EXPECT_EQ(Textos(), QStringList{"Esta seguro que desea eliminar el Item seleccionado"}) << "no other prompt on the way";
}

TEST_F(DemoItems, ElGerenteFacturaServiciosDeUnContenedor) {
  Entrar("GERENTE");
  frmDocumentosES* v = AbrirUltimo(QStringLiteral("Servicios de Contenedor"));
  ASSERT_TRUE(v) << "the launcher opens the container services";
  const QString id = v->Botones->IdRS.toString();
  // The later comparisons spell out this first line in full, so the test stops if the demo data
  // differs.
  ASSERT_EQ(Lineas(id), "SRV-FLETE 1 950000");
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  bool visto = false;
  zbt::test::AlMostrarse<FrmItemsCC> usuario([&](FrmItemsCC& d) {
    visto = true;
    EXPECT_EQ(d.Conte, "IMP-2401");
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    ASSERT_TRUE(d.ItemNuevo);
    QTest::keyClicks(d.txtCodigo, "srv-bodega");
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    EXPECT_EQ(d.Campos[1]->Texto().toString(), "BODEGAJE EN PUERTO POR DIA");
    QTest::mouseClick(d.cmdBD[7], Qt::LeftButton);
    EXPECT_FALSE(d.ItemNuevo);
    // Neither quantity nor price was typed: the 1 and the 110000 are what the dialog filled in by
    // itself.
    EXPECT_EQ(Lineas(id), "SRV-FLETE 1 950000 | SRV-BODEGA 1 110000");
    QTest::keyClick(d.txtCodigo, Qt::Key_F2);
    d.Campos[2]->setTexto(3);
    QTest::mouseClick(d.cmdBD[7], Qt::LeftButton);
    // Only the quantity was changed, from 1 to 3; the unit price must stay at 110000.
    EXPECT_EQ(Lineas(id), "SRV-FLETE 1 950000 | SRV-BODEGA 3 110000");
    dialogos().answer(zbt::ui::Answer::Yes, "Esta seguro que desea eliminar el Item seleccionado");
    QTest::mouseClick(d.cmdBD[9], Qt::LeftButton);
    QTest::mouseClick(d.cmdBD[8], Qt::LeftButton);
  });
  QTest::mouseClick(v->CmdItems, Qt::LeftButton);
  EXPECT_TRUE(visto && usuario.mostrada());
  EXPECT_EQ(Lineas(id), "SRV-FLETE 1 950000");
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  // The whole list is compared, so one extra prompt, or the delete prompt shown twice, fails the
  // test.
  EXPECT_EQ(Textos(), QStringList{"Esta seguro que desea eliminar el Item seleccionado"}) << "no other prompt on the way";
}

}  // namespace
