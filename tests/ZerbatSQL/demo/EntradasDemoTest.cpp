// The documents made from documents in the demo company, from the launcher
// as its manager meets them: the supplier order on panel 9 becomes an entry
// in process; the receipt of the import purchase is filled on panel 7 with
// what the purchase still has pending and the purchase is marked received.
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"

using zbt::test::ProgramaDemo;
using zbt::ui::Answer;

namespace {

// Finds the control by name and index among the window's panels and clicks it only if it is a
// visible push button. The ASSERT leaves this helper alone: the calling test runs on, already
// marked as failed.
void Clic(frmDocumentosES& v, const char* boton, int indice = -1) {
  auto* b = qobject_cast<QPushButton*>(v.Marcos().Control(QString::fromLatin1(boton), indice));
  ASSERT_TRUE(b && b->isVisible()) << boton;
  QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace

TEST_F(ProgramaDemo, ElGerenteGeneraLaEntradaDelPedidoYLlenaElRecibo) {
  Entrar("GERENTE");
  // Passed as a callable, so the child windows are listed at the moment of the call, not here,
  // before the option is opened.
  const auto hijas = [this] { return Hijas(); };
  frmDocumentosES* pedidos = zbt::test::AbrirOpcion<frmDocumentosES>(*Menu(), hijas, QStringLiteral("Pedidos a Proveedores"));
  ASSERT_TRUE(pedidos);
  EXPECT_TRUE(pedidos->Marcos().Marco(9)->isVisible());
  const QString pedido = pedidos->Botones->IdRS.toString();
  // The form must open on the lowest PP id: the button acts on the document shown, and the
  // expected item ids further down are built from this one.
  ASSERT_EQ(pedido, *sql_->scalar("SELECT MIN(IdDocEnt) FROM documentosentrada WHERE TipoDocumento = 'PP'"));
  // The answers are queued before the click, since the dialogs come up while the click is being
  // handled.
  dialogos().type("IM", "TipoDocumento").type("0", "Bodega").answer(Answer::Yes, "Acepta");
  dialogos().answer(Answer::Ok, "El pedido se Generó Correctamente");
  Clic(*pedidos, "CmdGenerarEntrada");
  const QString entrada = *sql_->scalar("SELECT IdDocEnt FROM documentosentrada WHERE TipoDocumento = 'IM'");
  EXPECT_EQ(*sql_->scalar("SELECT CONCAT(Estado, '|', CodTercero, '|', Puesto) FROM documentosentrada WHERE IdDocEnt = '" +
                          entrada + "'"),
            "PROCESO|900777888E|0");
  // Each new item joins back to its order item through IdSal. Multiplying by 1e0 turns a decimal
  // into a double, so trailing zeros drop out: 8.5000 reads 8.5.
  EXPECT_EQ(sql_->rows("SELECT CONCAT(i.CodProducto, '|', i.CantCajas * 1e0, '|', i.CostoUS * 1e0, '|', p.IdEntrada) FROM "
                       "itemsentradas i JOIN itemsentradas p ON p.IdEntrada = i.IdSal WHERE i.DocRelacionado = '" + entrada +
                       "' ORDER BY i.Orden"),
            QStringList({"HER001|5|8.5|" + pedido + "-1", "HER002|4|1.75|" + pedido + "-2", "ELE001|10|0.9|" + pedido + "-3"}));

  frmDocumentosES* recibos = zbt::test::AbrirOpcion<frmDocumentosES>(*Menu(), hijas, QStringLiteral("Entradas de Importacion"));
  ASSERT_TRUE(recibos);
  EXPECT_TRUE(recibos->Marcos().Marco(7)->isVisible());
  const QString compra = *sql_->scalar("SELECT IdDocEnt FROM documentosentrada WHERE TipoDocumento = 'FC' AND OrigenCompra = 'IMP' "
                                       "AND Nota LIKE 'Compra importada%'");
  const QString recibo = *sql_->scalar("SELECT IdDocEnt FROM documentosentrada WHERE DocumentoOrigen = '" + compra + "'");
  recibos->Botones->MoverFinal();
  // Moving to the last record has to land on the receipt of this purchase, or the next click would
  // fill another document.
  ASSERT_EQ(recibos->Botones->IdRS.toString(), recibo);
  // The demo's stock covers every product pending: nothing is asked.
  Clic(*recibos, "CmdEM", 0);
  EXPECT_EQ(sql_->rows("SELECT CONCAT(CodProducto, '|', Cant * 1e0) FROM itemsentradas WHERE DocRelacionado = '" + recibo +
                       "' ORDER BY CodProducto"),
            QStringList({"ELE001|0", "ELE002|0", "HER001|0"}));
  // The state is read from the purchase, not from the receipt that was filled.
  EXPECT_EQ(*sql_->scalar("SELECT Estado FROM documentosentrada WHERE IdDocEnt = '" + compra + "'"),
            "RECIBIDO");
  EXPECT_GT(recibos->Botones->cr2()->recordCount(), 0);
}
