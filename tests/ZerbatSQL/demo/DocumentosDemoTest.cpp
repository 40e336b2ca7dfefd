// The demo company's documents as its manager meets them: from the
// launcher's "Movimientos" a sale invoice opens on the main window's desktop
// over the demo's invoices, a new one is typed (its header, then a line
// through "Items") and saved, and the rows are read back with the test's own SQL;
// other families (quotations, entry transfers) open beside it on their panels.
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "LineasDemo.h"
#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/documents/ControlCredito.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "ZerbatSQL/items/FrmItemsFV.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "tests/ZerbatSQL/digitacion/Persona.h"
#include "tests/support/Teclear.h"
#include "tests/support/VentanaModal.h"

using zbt::test::ClicCelda;
using zbt::test::DigitarTercero;
using zbt::test::Indice;
using zbt::test::kProducto;
using zbt::test::OpcionLanzador;
using zbt::test::ProgramaDemo;
namespace persona = zbt::test::persona;

namespace {

// Clicks the launcher's form option of that caption.
void Elegir(FrmMenu& menu, const QString& titulo) {
  for (const OpcionLanzador& o : zbt::test::OpcionesDe(menu))
    if (o.titulo == titulo && !o.reporte) {
      menu.ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
      QCoreApplication::processEvents();
      return;
    }
  ADD_FAILURE() << "no option " << titulo.toStdString();
}

}  // namespace

TEST_F(ProgramaDemo, ElGerenteDigitaUnaFacturaDeVentaDesdeElLanzador) {
  Entrar("GERENTE");
  const auto abrir = [&](const QString& titulo) -> frmDocumentosES* {
    const QList<QWidget*> antes = Hijas();
    Elegir(*Menu(), titulo);
    for (QWidget* h : Hijas())
      if (!antes.contains(h)) return qobject_cast<frmDocumentosES*>(h);
    return nullptr;
  };
  frmDocumentosES* v = abrir(QStringLiteral("Facturas de Venta"));
  ASSERT_TRUE(v) << "the option opens the documents window";
  EXPECT_EQ(Textos(), QStringList());
  ASSERT_GT(v->Botones->ConjuntoDatos()->recordCount(), 0) << "the demo's invoices";
  EXPECT_TRUE(v->Marcos().Marco(5)->isVisible());
  const long antes = sql_->scalar("SELECT COUNT(*) FROM documentossalida WHERE TipoDocumento = 'FV'")->toLong();

  // "Nuevo" on the toolbar, the client typed in his box with Enter, the
  // note typed, then a click on the lines' new row: the header is saved as
  // the grid takes the cursor.
  v->activateWindow();
  persona::Pulsar(*v->Botones, ComandoBarra::Nuevo);
  ASSERT_TRUE(v->Botones->EsNuevo());
  const QString cliente = *sql_->scalar("SELECT MIN(IdCliente) FROM clientes");
  DigitarTercero(*v, cliente);
  persona::Clic(persona::Caja(v->campo(Indice(*v, "Nota"))));
  persona::Escribir("Venta 'demo'; -- {X} [X]");
  RejillaEsp& r = *v->Rejilla;
  ClicCelda(r, r.Celdas().Rows() - 1, kProducto);
  ASSERT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
  const QString id = v->Botones->ID;

  // The line through "Items", where its checks run: the product, the
  // quantity and the unit value typed in the sales dialog and saved there;
  // "Guardar" on the toolbar ends the document.
  const QString producto = *sql_->scalar("SELECT MIN(IdProd) FROM productos WHERE Activo <> 0");
  bool dialogo = false;
  zbt::test::AlMostrarse<FrmItemsFV> fv([&](FrmItemsFV& d) {
    dialogo = true;
    persona::Clic(d.cmdBD[4]);
    QTest::keyClicks(d.txtCodigo, producto);
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    zbt::test::Teclear(d.txtCampo[1], "3");
    zbt::test::Teclear(d.txtCampo[2], "1000");
    persona::Clic(d.cmdBD[7]);
    EXPECT_FALSE(d.ItemNuevo) << Textos().join(" | ").toStdString();
    persona::Clic(d.cmdBD[8]);
  });
  persona::Clic(v->CmdItems);
  ASSERT_TRUE(dialogo);
  persona::Pulsar(*v->Botones, ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Textos(), QStringList());

  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM documentossalida WHERE TipoDocumento = 'FV'")->toLong(), antes + 1);
  EXPECT_EQ(sql_->scalar("SELECT CONCAT_WS('|', TipoDocumento, CodTercero, Nota) FROM documentossalida WHERE IdDocSal = " +
                         zbt::ado::ValorSQL(id)),
            "FV|" + cliente + "|Venta 'demo'; -- {X} [X]");
  EXPECT_EQ(sql_->scalar("SELECT CONCAT_WS('|', CodProducto, Cant + 0, ValorUnit + 0) FROM itemssalidas WHERE DocRelacionado = " +
                         zbt::ado::ValorSQL(id)),
            producto + "|3.0000|1000.0000");

  // Other families beside it, each on its own panel; an entry transfer's
  // button reads "Aceptar TE" from its first activation.
  frmDocumentosES* c = abrir(QStringLiteral("Cotizaciones"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->FamiliaDocumento(), Familia::Cotizaciones);
  EXPECT_EQ(c->TipoDocActual(), "CT");
  frmDocumentosES* te = abrir(QStringLiteral("Traslados Entrada"));
  ASSERT_TRUE(te);
  EXPECT_TRUE(te->Marcos().Marco(3)->isVisible());
  EXPECT_EQ(qobject_cast<QPushButton*>(te->Marcos().Control("CmdET"))->text(), "Aceptar TE");
  EXPECT_EQ(Textos(), QStringList());
}

// Credit sales of the demo's controlled-credit plan, typed from the
// launcher with a supervisor at hand: a client who has used up his limit is
// refused (the supervisor declines), one within his limit is saved with its
// authorisation and the client's term, read back with the test's own SQL.
TEST_F(ProgramaDemo, ElGerenteVendeACreditoDentroYFueraDelCupo) {
  Entrar("GERENTE");
  const QList<QWidget*> antes = Hijas();
  Elegir(*Menu(), QStringLiteral("Facturas de Venta"));
  frmDocumentosES* v = nullptr;
  for (QWidget* h : Hijas())
    if (!antes.contains(h)) v = qobject_cast<frmDocumentosES*>(h);
  ASSERT_TRUE(v);
  QStringList pedidos;
  v->Cartera().Autorizar = [&](const QString& codigo, zbt::basic::ZbtParametros& p, QString& usuario) {
    pedidos << codigo + "=" + zbt::vb::Currency::fromVariant(p.Item(QStringLiteral("CupoDisponible")).Valor()).toString();
    p.Item(QStringLiteral("Comentario")).setValor(QStringLiteral("Aprobado por 'gerencia'; -- {X}"));
    usuario = QStringLiteral("GERENTE");
    return codigo == "03_100";
  };
  const auto venta = [&](const QString& cliente) {
    QTest::keyClick(v->Rejilla->Rejilla(), Qt::Key_N, Qt::ControlModifier);
    v->campo(Indice(*v, "CodTercero")).setFocus();
    QTest::keyClicks(QApplication::focusWidget(), cliente);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    v->campo(Indice(*v, "FormaPago")).setTexto("2");
    v->campo(Indice(*v, "Plazo")).setTexto("60");
    v->campo(Indice(*v, "Nota")).setTexto("Credito 'demo'; -- {X}");
    v->Rejilla->Rejilla()->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
  };

  dialogos().answer(zbt::ui::Answer::Ok, "El cupo de Crédito de este cliente es $ 500,000.00 y su Saldo actual es de $ 500,000.00");
  venta("900555222E");
  EXPECT_TRUE(v->Botones->EsNuevo()) << "refused";
  EXPECT_EQ(pedidos.value(0).section('=', 0, 0), "03_115");
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM documentossalida WHERE CodTercero = '900555222E'"), "0");

  pedidos.clear();
  venta("900555111E");
  ASSERT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
  const QString id = v->Botones->ID;
  EXPECT_EQ(pedidos, QStringList{"03_100=600000"});
  EXPECT_EQ(sql_->scalar("SELECT CONCAT_WS('|', CodTercero, FormaPago, Plazo, Nota) FROM documentossalida WHERE IdDocSal = " +
                         zbt::ado::ValorSQL(id)),
            "900555111E|2|30|Credito 'demo'; -- {X}");
  EXPECT_EQ(sql_->scalar("SELECT CONCAT_WS('|', FormaPago, Usuario, Comentario) FROM documentossal_aut WHERE IdDoc = " +
                         zbt::ado::ValorSQL(id)),
            "2|GERENTE|Aprobado por 'gerencia'; -- {X}");
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
}

// The demo's purchase from the launcher's "Costeo de Compras" under
// automatic posting: edited and saved, it is costed after the "si", its sale
// prices left for later, and posted; its items' marks, its products' costs,
// its voucher and the voucher's journal lines are read back with the test's
// own SQL.
TEST_F(ProgramaDemo, ElGerenteGuardaCosteaYContabilizaUnaCompra) {
  Preparar({"UPDATE parametros SET Valor = 'AUTO' WHERE Variable = 'METODO_CONTAB'"});
  Entrar("GERENTE");
  const QList<QWidget*> antes = Hijas();
  Elegir(*Menu(), QStringLiteral("Costeo de Compras"));
  frmDocumentosES* v = nullptr;
  for (QWidget* h : Hijas())
    if (!antes.contains(h)) v = qobject_cast<frmDocumentosES*>(h);
  ASSERT_TRUE(v);
  const QString id = v->Botones->IdRS.toString();
  ASSERT_FALSE(id.isEmpty()) << "the demo's purchase";
  const QString llave = zbt::ado::ValorSQL(id);
  Preparar({"UPDATE itemsentradas SET AfectoCosto = 0 WHERE DocRelacionado = " + llave,
            "UPDATE costos c JOIN itemsentradas i ON i.CodProducto = c.CodProducto SET c.FechaUC = NULL WHERE i.DocRelacionado = " +
                llave});
  const QString numero = *sql_->scalar("SELECT NumeroDoc FROM documentosentrada WHERE IdDocEnt = " + llave);
  const QString voucher = "SELECT COUNT(*) FROM transacciones WHERE TipoComprobante = 'FC' AND NumeroComp = " + zbt::ado::ValorSQL(numero);
  ASSERT_EQ(sql_->scalar(voucher), "0") << "not posted yet";

  dialogos()
      .type("Si", "¿Desea ponderar costos ahora?")
      .answer(zbt::ui::Answer::No, "¿Desea revisar precios de venta ahora?")
      .answer(zbt::ui::Answer::Yes, "Desea Contabilizar este Documento")
      .answer(zbt::ui::Answer::Ok, "Proceso terminado");
  QTest::keyClick(v->Rejilla->Rejilla(), Qt::Key_E, Qt::ControlModifier);
  ASSERT_TRUE(v->Botones->EsEditado());
  v->campo(Indice(*v, "Nota")).setFocus();
  QTest::keyClicks(QApplication::focusWidget(), " costeada 'hoy'; -- {X}");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();

  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM itemsentradas WHERE AfectoCosto = 0 AND DocRelacionado = " + llave), "0");
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM itemsentradas i JOIN documentosentrada d ON d.IdDocEnt = i.DocRelacionado "
                         "JOIN costos c ON c.CodProducto = i.CodProducto WHERE c.CostoVal > 0 AND DATE(c.FechaUC) = DATE(d.Fecha) "
                         "AND i.DocRelacionado = " + llave),
            sql_->scalar("SELECT COUNT(*) FROM itemsentradas WHERE DocRelacionado = " + llave));
  EXPECT_EQ(sql_->scalar(voucher), "1");
  EXPECT_EQ(sql_->scalar("SELECT CONCAT(SUM(d.Debito * d.Cambio) > 0, '|', SUM((d.Debito - d.Credito) * d.Cambio)) FROM "
                         "transacciones t JOIN diario d ON d.CodTransaccion = t.IdTransaccion WHERE t.TipoComprobante = 'FC' "
                         "AND t.NumeroComp = " + zbt::ado::ValorSQL(numero)),
            "1|0.0000000000");
}
