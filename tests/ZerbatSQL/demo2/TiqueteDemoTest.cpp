// A sale ticket of the demo company opened from the launcher, a line added
// through "Items" as the manager does it and saved; the line and the
// document's subtotal read back with the test's own statements.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "EmpresaDemo.h"
#include "VentanaModal.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"

namespace {

class TiqueteDemo : public zbt::test::SesionDemo {};

TEST_F(TiqueteDemo, UnaLineaAgregadaPorItemsSeGuarda) {
  // The company's parameters, as the manager's login reads them.
  ASSERT_TRUE(CargarParametrosGenerales(SesionActual()));
  const QString doc = sql_->scalar("SELECT MAX(IdDocSal) FROM documentossalida WHERE TipoDocumento = 'TV'").value_or(QString());
  ASSERT_FALSE(doc.isEmpty());
  const QString antes = sql_->scalar("SELECT COUNT(*) FROM itemssalidas WHERE DocRelacionado = '" + doc + "'").value_or(QString());
  auto v = Abrir<frmDocumentosES>("03.1.15");
  ASSERT_TRUE(v);
  v->Botones->cmdBD_Click(ComandoBarra::Ultimo);
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  ASSERT_TRUE(v->Botones->EsEditado());
  bool visto = false;
  zbt::test::AlMostrarse<FrmItemsCT> usuario([&](FrmItemsCT& d) {
    visto = true;
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    ASSERT_TRUE(d.ItemNuevo);
    QTest::keyClicks(d.txtCodigo, "her001");
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    EXPECT_EQ(d.txtCodigo->text(), "HER001");
    d.Campos[2]->setTexto(QStringLiteral("2"));
    // The price takes the list price as the manager reaches it.
    d.Campos[3]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(d.Campos[3]->Texto().toString().isEmpty());
    QTest::mouseClick(d.cmdBD[7], Qt::LeftButton);
    EXPECT_FALSE(d.ItemNuevo);
    QTest::mouseClick(d.cmdBD[8], Qt::LeftButton);
  });
  v->CmdItems->click();
  EXPECT_TRUE(visto);
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM itemssalidas WHERE DocRelacionado = '" + doc + "'").value_or(QString()).toInt(),
            antes.toInt() + 1);
  EXPECT_EQ(sql_->rows("SELECT CodProducto, Cant, IdSalida = CONCAT(DocRelacionado, '-', Orden) FROM itemssalidas WHERE DocRelacionado = '" +
                       doc + "' ORDER BY Orden DESC LIMIT 1"),
            QStringList{"HER001|2.0000|1"});
  const QString suma = sql_->scalar("SELECT SUM(Cant * ValorUnit * (1 - DtoDir)) FROM itemssalidas WHERE DocRelacionado = '" + doc + "'")
                           .value_or(QString());
  EXPECT_EQ(v->SubTotal(QStringLiteral("SubTotal")), zbt::vb::Currency::fromString(suma));
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
}

}  // namespace
