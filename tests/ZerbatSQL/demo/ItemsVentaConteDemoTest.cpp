// The demo's container-goods sale as its manager works its lines: from the
// launcher the sale opens, "Items" brings its dialog, a line of the
// container is typed by its ID and saved, then deleted; the lines are read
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
#include "ZerbatSQL/items/FrmItemsFVC.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"

namespace {

class DemoVentaConte : public zbt::test::LineasDemo {
 protected:
  QString Lineas(const QString& id) { return LineasDemo::Lineas(QStringLiteral("IdEnt, CodProducto, CAST(Cant AS DOUBLE)"), id); }
};

TEST_F(DemoVentaConte, ElGerenteVendeMercanciaDeUnContenedor) {
  Entrar("GERENTE");
  frmDocumentosES* v = AbrirUltimo(QStringLiteral("Ventas de Contenedor"));
  ASSERT_TRUE(v) << "the launcher opens the container sales";
  const QString id = v->Botones->IdRS.toString();
  ASSERT_EQ(Lineas(id), "4502-0002 HER003 2");
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  bool visto = false;
  zbt::test::AlMostrarse<FrmItemsFVC> usuario([&](FrmItemsFVC& d) {
    visto = true;
    EXPECT_EQ(d.Contenedor, "4502");
    EXPECT_EQ(d.txtCodigo->text(), "4502-0002");
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    ASSERT_TRUE(d.EnNuevo);
    // 60 came in on the line, 24 went in the brand's invoice.
    QTest::keyClicks(d.txtCodigo, "4502-0001");
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    EXPECT_TRUE(d.lblProducto->text().startsWith("MARTILLO"));
    EXPECT_EQ(d.ExisGlo, *zbt::vb::Decimal::parse(QStringLiteral("36")));
    d.Campos()[2]->txtCampo()->selectAll();
    QTest::keyClicks(d.Campos()[2]->txtCampo(), "5");
    QTest::mouseClick(d.cmdBD[7], Qt::LeftButton);
    EXPECT_FALSE(d.EnNuevo);
    EXPECT_EQ(Lineas(id), "4502-0002 HER003 2 | 4502-0001 HER001 5");
    dialogos().answer(zbt::ui::Answer::Yes, "Esta seguro que desea eliminar el Item seleccionado");
    QTest::mouseClick(d.cmdBD[9], Qt::LeftButton);
    QTest::mouseClick(d.cmdBD[8], Qt::LeftButton);
  });
  QTest::mouseClick(v->CmdItems, Qt::LeftButton);
  EXPECT_TRUE(visto && usuario.mostrada());
  EXPECT_EQ(Lineas(id), "4502-0002 HER003 2");
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  EXPECT_EQ(Textos(), QStringList{"Esta seguro que desea eliminar el Item seleccionado"}) << "no other prompt on the way";
}

}  // namespace
