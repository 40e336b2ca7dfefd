// The container-services item dialog on a scratch company, opened over a
// services document by the documents window's own opener: the lookup of a
// service for the document's container, the lowest price with exact
// limits, the quantity question, the stock rules by the category's flag,
// the VAT question of an edited line, closing with a line in hand and Enter
// on a field that saves. Rows are read back with the test's own SQL.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "PagoItems.h"
#include "PruebaItemsCT.h"
#include "Teclear.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/FrmItemsCC.h"
#include "platform/vb/Format.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"

using zbt::ui::Answer;
using zbt::vb::Currency;
using zbt::test::Pulsar;

namespace {

class ServiciosItems : public zbt::test::TiqueteAbierto {
 protected:
  QString etiqueta() const override { return QStringLiteral("itcc"); }

  void SetUp() override {
    TiqueteAbierto::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const QString mes = SesionActual().MesActivo;
    // Two containers; the freight is billed on both at their own prices, the
    // drill (a product that keeps stock, none at hand) on the first only.
    Preparar({
        "INSERT IGNORE INTO categorias (IdCategoria, Descripcion, ManejaExistencias) VALUES ('SER', 'SERVICIOS', 0), ('HER', 'HERRAMIENTAS', -1)",
        "INSERT INTO contenedores (Salida, Puerto) VALUES ('IMP-1', 'BUENAVENTURA'), ('IMP-2', 'CARTAGENA')",
        "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria, UndComercial, Origen, IVA, Activo) VALUES "
        "('FLETE', 'FLETE \"{X}\"; [X]', '', '', 'SER', 1, 'NAL', 1, -1), ('TAL', 'TALADRO', '', '', 'HER', 1, 'NAL', 1, -1)",
        "INSERT INTO preciob (CodProducto, PrecioVenta01) VALUES ('FLETE', 100000.75), ('TAL', 500)",
        "INSERT INTO productos_facturacion (IDITEM, Salida, CodProducto, NomProd, PrecioVenta, Orden) VALUES "
        "('1-F', 'IMP-1', 'FLETE', 'FLETE', 95000, 1), ('2-F', 'IMP-2', 'FLETE', 'FLETE', 70000, 1), ('1-T', 'IMP-1', 'TAL', 'TALADRO', 480, 2)",
        "INSERT INTO terceros (IdTercero, Nombre) VALUES ('900100', 'CLIENTE')",
        "INSERT INTO clientes (IdCliente, Plazo, TipoCliente) VALUES ('900100', 0, 1)",
        "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Contenedor, Mes, Puesto) VALUES "
        "('01-8', 'SV', '8', '900100', 1, 'IMP-1', '" + mes + "', 0)",
        "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir, IVA) VALUES "
        "('01-8-1', '01-8', 1, 'FLETE', 1, 95000, 0, 0.19)",
        "REPLACE INTO consecutivos (tabla, Consecutivo) VALUES ('itemssalidas', 30)",
        "INSERT INTO comprobantes (IdComprobante, Descripcion, ManejaIVA) VALUES ('SV', 'SERVICIOS DE CONTENEDOR', -1) "
        "ON DUPLICATE KEY UPDATE ManejaIVA = -1",
    });
  }

  void ItemsCC(frmDocumentosES& v, const std::function<void(FrmItemsCC&)>& accion) {
    Items(v, [&](FrmItemsCT& d) {
      auto* cc = qobject_cast<FrmItemsCC*>(&d);
      ASSERT_TRUE(cc) << "the definition opens the container-services dialog";
      accion(*cc);
    });
  }

  // A new line of that code, typed and left with Enter as a user does.
  static void Nueva(FrmItemsCC& d, const QString& codigo) {
    Pulsar(d.cmdBD[4]);
    QTest::keyClicks(d.txtCodigo, codigo);
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    QApplication::processEvents();
  }
  static void Guardar(FrmItemsCC& d) { Pulsar(d.cmdBD[7]); }

  QString Lineas() {
    return sql_->rows("SELECT CONCAT_WS(' ', CodProducto, CAST(Cant AS DOUBLE), CAST(ValorUnit AS DOUBLE), CAST(IVA AS DOUBLE)) FROM itemssalidas WHERE DocRelacionado = '01-8' "
                      "ORDER BY Orden")
        .join(" | ");
  }
};

// The service of each container at that container's price; a code the
// container does not bill is not found.
TEST_F(ServiciosItems, ServicioPorContenedor) {
  for (const char* conte : {"IMP-1", "IMP-2"}) {
    SCOPED_TRACE(conte);
    Preparar({QStringLiteral("UPDATE documentossalida SET Contenedor = '%1' WHERE IdDocSal = '01-8'").arg(conte)});
    auto v = AbrirDefinicion(QStringLiteral("P0325"), {});
    ASSERT_TRUE(v);
    ItemsCC(*v, [&](FrmItemsCC& d) {
      EXPECT_EQ(d.Conte, conte);
      Nueva(d, "flete");
      EXPECT_EQ(d.txtCodigo->text(), "FLETE");
      QWidget* foco = QApplication::focusWidget();
      EXPECT_TRUE(foco && (foco == d.Campos[1] || d.Campos[1]->isAncestorOf(foco))) << "Enter goes on to the description";
      EXPECT_EQ(d.Campos[1]->Texto().toString(), "FLETE \"{X}\"; [X]");
      EXPECT_EQ(d.Campos[2]->Texto().toInt(), 1);
      EXPECT_EQ(Currency::fromVariant(d.Campos[3]->Texto()), Currency::fromString(QByteArray(conte) == "IMP-1" ? "95000" : "70000"));
      EXPECT_EQ(d.PrecioLis, Currency::fromString("100000"));
      EXPECT_EQ(d.Panel(2), "PV: " + zbt::vb::Format(100000, QStringLiteral("Currency")));
      Pulsar(d.cmdBD[6]);
      Pulsar(d.cmdBD[4]);
      zbt::test::Teclear(d.txtCodigo, "TAL");
      EXPECT_EQ(d.EstaEnLista("TAL", QString()), QByteArray(conte) == "IMP-1");
      d.txtCodigo->clear();
      EXPECT_FALSE(d.EstaEnLista("FLETE", QString())) << "the code box is what counts";
    });
    EXPECT_FALSE(dialogos().pending());
  }
}

// The lowest price: list less the limit, never below 0; exactly the
// lowest passes, with limits that are not exact in binary too, and one of
// more than four decimals (33.3333 %), which is no amount.
TEST_F(ServiciosItems, PrecioMinimoExacto) {
  Preparar({"UPDATE preciob SET PrecioVenta01 = 100000 WHERE CodProducto = 'FLETE'"});
  const struct {
    const char* limite;
    const char* precio;
    bool pasa;
    const char* minimo;
  } casos[] = {{"2", "0", true, "0"},
               {"0.15", "85000", true, "85000"},
               {"0.15", "84999.99", false, "85000"},
               {"0.35", "65000", true, "65000"},
               {"0.35", "64999.9999", false, "65000"},
               {"0.333333", "66666.7", true, "66666.7"},
               {"0.333333", "66666.6999", false, "66666.7"}};
  auto v = AbrirDefinicion(QStringLiteral("P0325"), {});
  ASSERT_TRUE(v);
  ItemsCC(*v, [&](FrmItemsCC& d) {
    for (const auto& c : casos) {
      SCOPED_TRACE(c.precio);
      d.MaxDN = *zbt::vb::Decimal::parse(QByteArrayView(c.limite));
      Nueva(d, "FLETE");
      zbt::test::Teclear(d.Campos[3]->txtCampo(), QString::fromLatin1(c.precio));
      if (!c.pasa)
        dialogos().answer(Answer::Ok, "El precio mínimo es: " + zbt::vb::Format(Currency::fromString(c.minimo).toDouble(), QStringLiteral("Currency")));
      Guardar(d);
      EXPECT_EQ(d.ItemNuevo, !c.pasa);
      if (d.ItemNuevo) Pulsar(d.cmdBD[6]);
    }
  });
  EXPECT_EQ(Lineas().toStdString(), "FLETE 1 95000 0.19 | FLETE 1 0 0 | FLETE 1 85000 0 | FLETE 1 65000 0 | FLETE 1 66666.7 0");
  EXPECT_FALSE(dialogos().pending());
}

// Quantity 0 asks; a product that keeps stock and has none is refused,
// while a service's category keeps none; an edited line without the rate
// in its rows asks about it.
TEST_F(ServiciosItems, CantidadExistenciasEIva) {
  // The line's stored rate is not the service's any more.
  Preparar({"UPDATE itemssalidas SET IVA = 0.05 WHERE IdSalida = '01-8-1'"});
  auto v = AbrirDefinicion(QStringLiteral("P0325"), {{QStringLiteral("i.DtoDir, i.IVA, "), QStringLiteral("i.DtoDir, i.IVA Tarifa, ")}, {QStringLiteral("Cmp8  = 8 ¬ IVA ¬ IVA"), QStringLiteral("Cmp8  = 8 ¬ Tarifa ¬ IVA")}});
  ASSERT_TRUE(v);
  ItemsCC(*v, [&](FrmItemsCC& d) {
    Nueva(d, "FLETE");
    zbt::test::Teclear(d.Campos[2]->txtCampo(), "0");
    dialogos().answer(Answer::No, "La cantidad deberia ser mayor que <<  0  >>");
    Guardar(d);
    EXPECT_TRUE(d.ItemNuevo);
    dialogos().answer(Answer::Yes, "¿Desea continuar?");
    Guardar(d);
    EXPECT_FALSE(d.ItemNuevo);
    Nueva(d, "TAL");
    dialogos().answer(Answer::Ok, "No hay existencia suficiente para este articulo");
    Guardar(d);
    EXPECT_EQ(dialogos().prompts().back().title, "La existencia global no alcanza");
    Pulsar(d.cmdBD[6]);
    Pulsar(d.cmdBD[0]);
    QTest::keyClick(d.txtCodigo, Qt::Key_F2);
    ASSERT_TRUE(d.ItemEditado);
    zbt::test::Teclear(d.Campos[2]->txtCampo(), "3");
    dialogos().answer(Answer::No, "La tarifa de IVA de este producto ha cambiado ¿desea actualizarlo?");
    Guardar(d);
    EXPECT_FALSE(d.ItemEditado);
  });
  EXPECT_EQ(Lineas().toStdString(), "FLETE 3 95000 0.05 | FLETE 0 95000 0");
  EXPECT_FALSE(dialogos().pending());
}

// Closing with a line in hand asks; Enter on a field that saves, while
// browsing, goes back to the code box and writes nothing; a line is
// deleted after its question.
TEST_F(ServiciosItems, CierreEnterYEliminar) {
  auto v = AbrirDefinicion(QStringLiteral("P0325"), {{QStringLiteral("¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ TABSIG ¬ \r\nCmp4  = 4 ¬ DtoDir"),
                                                      QStringLiteral("¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ GUARDAR ¬ \r\nCmp4  = 4 ¬ DtoDir")}});
  ASSERT_TRUE(v);
  ItemsCC(*v, [&](FrmItemsCC& d) {
    ASSERT_EQ(d.Campos[3]->AccionENTER, "GUARDAR");
    d.Campos[3]->setFocus();
    QTest::keyClick(d.Campos[3]->findChild<QLineEdit*>(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(d.txtCodigo->hasFocus());
    Nueva(d, "FLETE");
    // The exit button is greyed with a line in hand: the window closed
    // (Alt+F4) asks.
    dialogos().choose(1, "Este documento esta en modo Edicion, si lo cierra perdera los cambios no guardados");
    EXPECT_FALSE(d.cmdBD[8]->isEnabled());
    EXPECT_FALSE(d.close());
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.ItemNuevo);
    // Enter on the saving field while adding saves the line.
    d.Campos[3]->setFocus();
    QTest::keyClick(d.Campos[3]->findChild<QLineEdit*>(), Qt::Key_Return);
    EXPECT_FALSE(d.ItemNuevo);
    dialogos().answer(Answer::Yes, "Esta seguro que desea eliminar el Item seleccionado");
    Pulsar(d.cmdBD[9]);
    Nueva(d, "FLETE");
    dialogos().choose(0, "modo Edicion");
    EXPECT_TRUE(d.close());
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(Lineas().toStdString(), "FLETE 1 95000 0.19");
  EXPECT_FALSE(dialogos().pending());
}

// Ctrl+P: the line in hand is saved, a "MULTIPLE" payment is split against
// the document's total (a server refusing the split's second row leaves no
// split and the dialog open), and the document goes back to be printed.
TEST_F(ServiciosItems, CtrlPConMediosDePago) {
  Preparar({zbt::test::kPagoMultiple, zbt::test::kSinCredito});
  auto v = AbrirDefinicion(QStringLiteral("P0325"), {});
  ASSERT_TRUE(v);
  zbt::test::CerrarVentanasDelDocumento<FrmItemsCT> cerrar;
  bool imprimir = false;
  ItemsCC(*v, [&](FrmItemsCC& d) {
    Nueva(d, "FLETE");
    // Two lines of 95,000, the one already there with its 19 % VAT: 208,050.
    zbt::test::RepartoPago(dialogos(), "100000", "108050");
    dialogos().answer(Answer::Ok, "No se guardaron los medios de pago del documento: credito cerrado");
    QTest::keyClick(&d, Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(d.ItemNuevo) << "the line in hand was saved first";
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.Imprimir);
    EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM documentossal_fp"), "0");
    ASSERT_TRUE(sql_->exec("DROP TRIGGER sin_credito"));
    zbt::test::RepartoPago(dialogos(), "100000", "108050");
    zbt::test::RepartoPago(dialogos(), "100000", "108050", Answer::No);
    dialogos().answer(Answer::Ok, "No se han podido obtener los Reportes");
    QTest::keyClick(&d, Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(d.isVisible());
    imprimir = d.Imprimir;
  });
  EXPECT_TRUE(imprimir);
  EXPECT_EQ(sql_->rows("SELECT ID, FormaPago, Valor FROM documentossal_fp ORDER BY ID"),
            (QStringList{"01-8-1|1|100000.0000", "01-8-2|2|108050.0000"}));
}

// Any other payment hands the document back at once, nothing asked or kept.
TEST_F(ServiciosItems, CtrlPDeContado) {
  auto v = AbrirDefinicion(QStringLiteral("P0325"), {});
  ASSERT_TRUE(v);
  zbt::test::CerrarVentanasDelDocumento<FrmItemsCT> cerrar;
  bool imprimir = false;
  ItemsCC(*v, [&](FrmItemsCC& d) {
    Pulsar(d.cmdBD[4]);
    dialogos().answer(Answer::Ok, "No se han podido obtener los Reportes");
    QTest::keyClick(&d, Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(d.ItemNuevo) << "a line without a code is dropped";
    EXPECT_FALSE(d.isVisible());
    imprimir = d.Imprimir;
  });
  EXPECT_TRUE(imprimir);
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM documentossal_fp"), "0");
  EXPECT_EQ(Lineas().toStdString(), "FLETE 1 95000 0.19");
}

}  // namespace
