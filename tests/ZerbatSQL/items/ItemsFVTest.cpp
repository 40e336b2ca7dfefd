// The sales item dialog on a scratch company, opened over a sale ticket by
// the documents window's own opener, through its InterfaceItems and through
// the fallback by the main section's object: lines added, edited and
// deleted with the list price offered and the VAT rate by the document
// type, a code holding the system's markers, and Ctrl+P with the payment
// split. Prompts are answered by the scripted dialogs; rows are read back
// with the test's own SQL.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "PagoItems.h"
#include "Teclear.h"
#include "PruebaItemsCT.h"
#include "ZerbatSQL/items/FrmItemsFV.h"

using zbt::ui::Answer;
using zbt::test::Pulsar;
using zbt::test::CancelarDocumento;

namespace {

class VentaItems : public PruebaItemsCT {
 protected:
  QString etiqueta() const override { return QStringLiteral("ifv"); }

  void SetUp() override {
    PruebaItemsCT::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"REPLACE INTO consecutivos (tabla, Consecutivo) VALUES ('itemssalidas', 20)"});
  }

  // The ticket's definition naming the sales dialog, or naming none (its
  // object then chooses).
  std::unique_ptr<frmDocumentosES> AbrirVenta(bool porObjeto = false) {
    return AbrirDefinicion(QStringLiteral("P0315"), {{QStringLiteral("= FRMITEMSCT"), porObjeto ? QStringLiteral("= ") : QStringLiteral("= FRMITEMSFV")}});
  }

  void ItemsFV(frmDocumentosES& v, const std::function<void(FrmItemsFV&)>& accion) {
    bool visto = false;
    zbt::test::AlMostrarse<FrmItemsTS> usuario([&](FrmItemsTS& d) {
      visto = true;
      d.activateWindow();
      auto* fv = qobject_cast<FrmItemsFV*>(&d);
      EXPECT_TRUE(fv) << "the definition opens the sales dialog";
      if (fv) accion(*fv);
      if (d.isVisible()) zbt::test::SalirDelDialogo(d, d.ItemNuevo || d.ItemEditado);
    });
    Pulsar(v.CmdItems);
    EXPECT_TRUE(visto && usuario.mostrada()) << "the dialog was not shown";
  }

  // A new line: the code typed with Enter, then the quantity; the unit value
  // left as offered unless one is given.
  static void Nueva(FrmItemsFV& d, const QString& codigo, const QString& cant, const QString& valor = {}) {
    Pulsar(d.cmdBD[4]);
    QTest::keyClicks(d.txtCodigo, codigo);
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    zbt::test::Teclear(d.txtCampo[1], cant);
    if (!valor.isEmpty()) zbt::test::Teclear(d.txtCampo[2], valor);
  }
  static void Guardar(FrmItemsFV& d) { Pulsar(d.cmdBD[7]); }

  QString Lineas() {
    return sql_->rows("SELECT CONCAT_WS(' ', CodProducto, CAST(Cant AS DOUBLE), CAST(ValorUnit AS DOUBLE), CAST(IFNULL(IVA, 0) AS DOUBLE)) "
                      "FROM itemssalidas WHERE DocRelacionado = '01-7' ORDER BY Orden")
        .join(" | ");
  }
  void ManejaIva(bool si) {
    Preparar({QStringLiteral("UPDATE comprobantes SET ManejaIVA = %1 WHERE IdComprobante = 'TV'").arg(si ? -1 : 0)});
  }
};

// Added, edited and deleted, opened either way: a new line is offered the
// price of the customer's list (whole pesos) and carries its product's VAT
// rate; a code with a quote and the system's markers goes in as typed.
TEST_F(VentaItems, LineasPorInterfazYPorObjeto) {
  ManejaIva(true);
  const QString antes = "MAR-1 2 190 0 | CINTA 1 98 0 | O'B{X}-- 3 9.5 0";
  for (const bool porObjeto : {false, true}) {
    SCOPED_TRACE(porObjeto ? "by the object" : "by InterfaceItems");
    auto v = AbrirVenta(porObjeto);
    ASSERT_TRUE(v);
    ItemsFV(*v, [&](FrmItemsFV& d) {
      EXPECT_EQ(d.windowTitle(), "Insertar Items de Salidas");
      // A sale's lines add up to its total, not a quotation's.
      auto* total = qobject_cast<QGroupBox*>(d.txtST0->parentWidget());
      ASSERT_TRUE(total);
      EXPECT_EQ(total->title().toStdString(), "Total: ");
      Nueva(d, "cinta", "2");
      EXPECT_EQ(d.lblProducto->text(), "CINTA AISLANTE TESA NEGRA");
      Guardar(d);
      EXPECT_FALSE(d.ItemNuevo);
      EXPECT_EQ(Lineas().toStdString(), (antes + " | CINTA 2 98 0.05").toStdString());
      // Edited: the quantity typed with a comma, the value kept.
      Pulsar(d.cmdBD[5]);
      zbt::test::Teclear(d.txtCampo[1], "1,5");
      Guardar(d);
      EXPECT_EQ(Lineas().toStdString(), (antes + " | CINTA 1.5 98 0.05").toStdString());
      dialogos().answer(Answer::Yes, "Esta seguro que desea eliminar el Item seleccionado");
      Pulsar(d.cmdBD[9]);
      Nueva(d, "O'B{X}--", "1", "7.25");
      Guardar(d);
    });
    EXPECT_EQ(Lineas().toStdString(), (antes + " | O'B{X}-- 1 7.25 0.19").toStdString());
    ASSERT_TRUE(sql_->exec("DELETE FROM itemssalidas WHERE DocRelacionado = '01-7' AND Orden > 3"));
    CancelarDocumento(*v);
  }
  EXPECT_FALSE(dialogos().pending());
}

// A document type without VAT writes its lines at 0; beyond the point's
// stock the line is refused and nothing is written.
TEST_F(VentaItems, SinIvaYSinExistencia) {
  ManejaIva(false);
  auto v = AbrirVenta();
  ASSERT_TRUE(v);
  ItemsFV(*v, [&](FrmItemsFV& d) {
    Nueva(d, "CINTA", "8");
    dialogos().answer(Answer::Ok, "No hay existencia suficiente para este articulo");
    Guardar(d);
    EXPECT_TRUE(d.ItemNuevo);
    zbt::test::Teclear(d.txtCampo[1], "7");
    Guardar(d);
  });
  EXPECT_EQ(Lineas().toStdString(), "MAR-1 2 190 0 | CINTA 1 98 0 | O'B{X}-- 3 9.5 0 | CINTA 7 98 0");
}

// Ctrl+P: a new line without a code is dropped, a "MULTIPLE" payment is split
// against the document's exact total (2 x 190 + 98 + 3 x 9.5 = 506.5); a
// server refusing the split's second row leaves no split and the dialog
// open; any other payment hands the document back at once.
TEST_F(VentaItems, CtrlPConMediosDePago) {
  Preparar({zbt::test::kPagoMultiple, zbt::test::kSinCredito});
  auto v = AbrirVenta();
  ASSERT_TRUE(v);
  zbt::test::CerrarVentanasDelDocumento<FrmItemsTS> cerrar;
  bool imprimir = false;
  ItemsFV(*v, [&](FrmItemsFV& d) {
    Pulsar(d.cmdBD[4]);
    zbt::test::RepartoPago(dialogos(), "500", "6.5");
    dialogos().answer(Answer::Ok, "No se guardaron los medios de pago del documento: credito cerrado");
    QTest::keyClick(d.txtCodigo, Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(d.ItemNuevo);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.Imprimir);
    EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM documentossal_fp"), "0");
    ASSERT_TRUE(sql_->exec("DROP TRIGGER sin_credito"));
    zbt::test::RepartoPago(dialogos(), "500", "6.5");
    // The window's save asks the split again (kept as it is) and its print.
    zbt::test::RepartoPago(dialogos(), "500", "6.5", Answer::No);
    dialogos().answer(Answer::Ok, "No se han podido obtener los Reportes");
    QTest::keyClick(&d, Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(d.isVisible());
    imprimir = d.Imprimir;
  });
  EXPECT_TRUE(imprimir);
  EXPECT_EQ(sql_->rows("SELECT ID, FormaPago, Valor FROM documentossal_fp ORDER BY ID"),
            (QStringList{"01-7-1|1|500.0000", "01-7-2|2|6.5000"}));
}

TEST_F(VentaItems, CtrlPDeContado) {
  auto v = AbrirVenta();
  ASSERT_TRUE(v);
  zbt::test::CerrarVentanasDelDocumento<FrmItemsTS> cerrar;
  bool imprimir = false;
  ItemsFV(*v, [&](FrmItemsFV& d) {
    Nueva(d, "CINTA", "1");
    dialogos().answer(Answer::Ok, "No se han podido obtener los Reportes");
    QTest::keyClick(d.txtCampo[1], Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(d.isVisible()) << "the line in hand was saved, then the document handed back";
    imprimir = d.Imprimir;
  });
  EXPECT_TRUE(imprimir);
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM documentossal_fp"), "0");
  // The window's own save afterwards gives the older lines their rates too.
  EXPECT_EQ(sql_->scalar("SELECT CONCAT_WS(' ', IdSalida, CodProducto, CAST(Cant AS DOUBLE), CAST(IVA AS DOUBLE)) FROM itemssalidas WHERE Orden > 3"),
            "01-7-21 CINTA 1 0.05");
}

}  // namespace
