// The counter order window as the demo company's people meet it: from the
// launcher's "Movimientos" of Ventas, the counter seller opens it as
// himself, while the manager, who is no seller, is offered the sellers and
// may give up, leaving a price viewer with an inert toolbar.
#include <QCoreApplication>
#include <QTest>

#include "ListaModal.h"
#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "tests/ZerbatSQL/reports/EnImpresion.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/vb/Format.h"

using zbt::test::ProgramaDemo;

TEST_F(ProgramaDemo, ElVendedorAbreLaVentaEnLineaComoSiMismo) {
  Entrar("VENDEDOR");
  const auto lista = zbt::test::ElegirEnLista(0);
  frmVentaEL* v = zbt::test::AbrirOpcion<frmVentaEL>(*Menu(), [this] { return Hijas(); }, QStringLiteral("Venta en Linea"));
  ASSERT_TRUE(v) << Textos().join(" | ").toStdString();
  EXPECT_FALSE(lista.vista().mostrada) << "a seller is not asked who sells";
  EXPECT_EQ(v->Vendedor, "VENDEDOR");
  EXPECT_FALSE(v->SinVendedor);
  EXPECT_EQ(v->windowTitle(), "Venta en Linea Vendedor: VENDEDOR MOSTRADOR");
  EXPECT_TRUE(v->BarraH1->isEnabled());
  EXPECT_TRUE(v->txtCodigo->isEnabled());
  EXPECT_FALSE(v->txtCodigo->isReadOnly());
  EXPECT_FALSE(v->FirstResize) << "the first showing loaded the lists";
  EXPECT_EQ(v->Estados().last(), "Carga completa...");
  EXPECT_EQ(Textos(), QStringList());
}

TEST_F(ProgramaDemo, ElGerenteSinVendedorVeUnVisorDePrecios) {
  Entrar("GERENTE");
  const auto lista = zbt::test::ElegirEnLista(-1);
  frmVentaEL* v = zbt::test::AbrirOpcion<frmVentaEL>(*Menu(), [this] { return Hijas(); }, QStringLiteral("Venta en Linea"));
  ASSERT_TRUE(v) << Textos().join(" | ").toStdString();
  EXPECT_TRUE(lista.vista().mostrada) << "the manager is offered the sellers";
  EXPECT_TRUE(v->SinVendedor);
  EXPECT_TRUE(v->Vendedor.isEmpty());
  EXPECT_EQ(v->windowTitle(), "Visor de Precios");
  EXPECT_FALSE(v->BarraH1->isEnabled()) << "no seller, no document commands";
  dialogos().answer(zbt::ui::Answer::No, "¿Realmente desea cerrar esta Ventana?");
  QTest::keyClick(v, Qt::Key_Escape);
  EXPECT_TRUE(Hijas().contains(v)) << "No keeps the window";
}

// The counter seller's day from the launcher: a new quotation for a
// customer of list 2, read back with the test's own SQL; a product scanned
// by its barcode shows its own code, the list's price and its price code;
// closing the print options prints nothing and changes nothing.
TEST_F(ProgramaDemo, ElVendedorCreaUnaCotizacionYBuscaPorCodigoDeBarras) {
  const auto Uno = [this](const QString& sql) { return sql_->scalar(sql).value_or("<ninguna>").toStdString(); };
  Entrar("VENDEDOR");
  frmVentaEL* v = zbt::test::AbrirOpcion<frmVentaEL>(*Menu(), [this] { return Hijas(); }, QStringLiteral("Venta en Linea"));
  ASSERT_TRUE(v) << Textos().join(" | ").toStdString();
  dialogos().type("800100200E", "CodigoCliente").type("0", "Bodega").type("1", "FormaPago");
  dialogos().answer(zbt::ui::Answer::Yes, "¿Acepta estos valores?");
  const int nuevo = [&] {
    for (const auto& o : v->BarraH1->Opciones())
      if (o.ID == QLatin1String("BHNUEVO")) return o.Index;
    return 0;
  }();
  ASSERT_GT(nuevo, 0);
  v->BarraH1->EnviarClick(nuevo);
  ASSERT_FALSE(v->IdDocumento.isEmpty()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', TipoDocumento, Vendedor, CodTercero, Puesto, FormaPago, Estado, Sincronizado) "
                "FROM documentossalida WHERE IdDocSal = '" + v->IdDocumento + "'"),
            "CT|VENDEDOR|800100200E|0|1|PROCESO|0");
  EXPECT_EQ(v->ListaPrecios, 2) << "the customer's type gives the list";
  EXPECT_EQ(v->LblEnc[0]->text(), QString::fromStdString("CT # " + Uno("SELECT NumeroDoc FROM documentossalida WHERE IdDocSal = '" +
                                                                        v->IdDocumento + "'")));

  v->txtCodigo->setFocus();
  QTest::keyClicks(v->txtCodigo, "7700000000011");
  QTest::keyClick(v->txtCodigo, Qt::Key_Return);
  EXPECT_EQ(v->txtCodigo->text(), "HER001");
  EXPECT_EQ(v->PrecioVentaProd, 52000);
  EXPECT_EQ(v->LblDet[4]->text(), "995025000") << "ClaveCif of 59900, 52000 and 0";
  EXPECT_EQ(v->LblNombreProd->text(), "MARTILLO UNA 16 OZ STANLEY 51-163");

  const std::string antes = Uno("SELECT CONCAT_WS('|', COUNT(*), MAX(Estado)) FROM documentossalida");
  {
    zbt::test::EnImpresion cerrar(false);
    v->BarraH1_Click("BHIMPRIMIR");
    EXPECT_TRUE(cerrar.mostrada);
  }
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', COUNT(*), MAX(Estado)) FROM documentossalida"), antes);
  EXPECT_FALSE(dialogos().pending());
}

// The seller's line from the launcher: F3 on the product shown asks the
// quantity, the price and the discount, writes the line under the
// document and shows the total; the total follows the line to the peso.
TEST_F(ProgramaDemo, ElVendedorAdicionaUnItemConF3) {
  const auto Uno = [this](const QString& sql) { return sql_->scalar(sql).value_or("<ninguna>").toStdString(); };
  Entrar("VENDEDOR");
  frmVentaEL* v = zbt::test::AbrirOpcion<frmVentaEL>(*Menu(), [this] { return Hijas(); }, QStringLiteral("Venta en Linea"));
  ASSERT_TRUE(v) << Textos().join(" | ").toStdString();
  dialogos().answer(zbt::ui::Answer::Ok, "No tiene un documento activo");
  QTest::keyClick(v->txtCodigo, Qt::Key_F3);
  dialogos().type("800100200E", "CodigoCliente").type("0", "Bodega").type("1", "FormaPago");
  dialogos().answer(zbt::ui::Answer::Yes, "¿Acepta estos valores?");
  v->BarraH1_Click("BHNUEVO");
  ASSERT_FALSE(v->IdDocumento.isEmpty()) << Textos().join(" | ").toStdString();
  v->txtCodigo->setFocus();
  QTest::keyClicks(v->txtCodigo, "HER001");
  QTest::keyClick(v->txtCodigo, Qt::Key_Return);
  dialogos().type("1", "Cant");
  if (!v->ParametrosItem.Item("ValorUnit").Locked) dialogos().type("52000", "ValorUnit");
  if (!v->ParametrosItem.Item("DtoDir").Locked) dialogos().type("0", "DtoDir");
  dialogos().answer(zbt::ui::Answer::Yes, "¿Acepta estos valores?");
  QTest::keyClick(v->txtCodigo, Qt::Key_F3);
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', CodProducto, Cant + 0e0, ValorUnit + 0e0, DtoDir + 0e0, IdSalida = CONCAT(DocRelacionado, '-', Orden)) "
                "FROM itemssalidas WHERE DocRelacionado = '" + v->IdDocumento + "'"),
            "HER001|1|52000|0|1");
  EXPECT_EQ(v->LblEnc[3]->text(), zbt::vb::Format(QVariant::fromValue(zbt::vb::Currency::fromString("52000")), "Currency"));
  EXPECT_FALSE(dialogos().pending());
}
