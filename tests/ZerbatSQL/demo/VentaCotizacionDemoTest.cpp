// The demo company's cashier turns a quotation into a sale at the counter:
// from the launcher the quotations open with the counter frame, the number
// of a demo quotation typed and F11 make the invoice, printed to the
// built-in PDF printer; the sale, its lines and the quotation's mark are
// read back with the test's own SQL, the PDF with pdftotext.
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "tests/ZerbatSQL/reports/EnImpresion.h"
#include "tests/support/PalabrasPdf.h"

using zbt::test::OpcionLanzador;
using zbt::test::ProgramaDemo;
using zbt::ui::Answer;

TEST_F(ProgramaDemo, ElCajeroHaceLaFacturaDeUnaCotizacion) {
  Programa().NombreTablaReportes = QStringLiteral("rpts350");
  FijarImpresoraActual(QStringLiteral("PDFCreator"));
  Entrar("CAJERO");
  // The windows open before the click are kept so that the new one can be told apart by
  // difference, without relying on its title or position.
  const QList<QWidget*> antes = Hijas();
  bool elegida = false;
  // A report can carry the same title, so those are passed over; the flag lets just the first
  // match be clicked, as the loop runs on to the end.
  for (const OpcionLanzador& o : zbt::test::OpcionesDe(*Menu()))
    if (o.titulo == QLatin1String("Cotizaciones") && !o.reporte && !elegida) {
      Menu()->ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
      QCoreApplication::processEvents();
      elegida = true;
    }
  ASSERT_TRUE(elegida) << "the cashier's launcher offers the quotations";
  frmDocumentosES* v = nullptr;
  // The cast gives null when the new window is of another class, so the assertion below covers
  // both no window and the wrong one.
  for (QWidget* h : Hijas())
    if (!antes.contains(h)) v = qobject_cast<frmDocumentosES*>(h);
  ASSERT_TRUE(v) << Textos().join(" | ").toStdString();
  ASSERT_TRUE(v->fraGenerarOS->isVisible()) << "a cashier on the quotations sees the counter frame";

  // The lines are flattened in Orden order into one string, to be compared later with the same
  // expression run on the sale.
  const QString cotizacion = *sql_->scalar("SELECT IdDocSal FROM documentossalida WHERE TipoDocumento = 'CT' AND NumeroDoc = '901'");
  const QString lineasCT = *sql_->scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', CodProducto, Cant + 0, ValorUnit + 0) ORDER BY Orden "
                                         "SEPARATOR ';') FROM itemssalidas WHERE DocRelacionado = '" + cotizacion + "'");
  v->txtNumeroCT->setFocus();
  QTest::keyClicks(v->txtNumeroCT, "901");
  QTest::keyClick(v->txtNumeroCT, Qt::Key_Return);
  // Return has to have brought the typed quotation up as the current record before F11 is pressed.
  ASSERT_EQ(v->Botones->IdRS.toString(), cotizacion);

  const QDir pdf(QDir(RutaApp()).filePath("PDF"));
  // The answer is queued beforehand because the question comes up while the F11 key click is still
  // being handled.
  dialogos().answer(Answer::Yes, "Se ha generado una nueva Factura");
  {
    zbt::test::EnImpresion imprimir(true);
    QTest::keyClick(v->txtNumeroCT, Qt::Key_F11);
    EXPECT_TRUE(imprimir.mostrada) << Textos().join(" | ").toStdString();
  }
  // MAX over no rows yields NULL, which IFNULL turns into an empty string, so a sale that was not
  // made fails the assertion below.
  const QString venta = *sql_->scalar("SELECT IFNULL(MAX(IdDocSal), '') FROM documentossalida WHERE DocumentoOrigen = '" +
                                      cotizacion + "'");
  ASSERT_FALSE(venta.isEmpty()) << Textos().join(" | ").toStdString();
  const QString numero = *sql_->scalar("SELECT NumeroDoc FROM documentossalida WHERE IdDocSal = '" + venta + "'");
  // CONCAT_WS skips NULL but keeps empty strings: the double bar shows NumeroRef is empty, while a
  // NULL would give "FV|43222111C|0".
  EXPECT_EQ(*sql_->scalar("SELECT CONCAT_WS('|', TipoDocumento, CodTercero, NumeroRef, Sincronizado) FROM documentossalida "
                          "WHERE IdDocSal = '" + venta + "'"),
            "FV|43222111C||0");
  EXPECT_EQ(*sql_->scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', CodProducto, Cant + 0, ValorUnit + 0) ORDER BY Orden SEPARATOR ';') "
                          "FROM itemssalidas WHERE DocRelacionado = '" + venta + "'"),
            lineasCT);
  // The link runs both ways: the sale names the quotation in DocumentoOrigen, and the quotation
  // names the sale in IdDocOS.
  EXPECT_EQ(*sql_->scalar("SELECT CONCAT_WS('|', Sincronizado, IdDocOS) FROM documentossalida WHERE IdDocSal = '" + cotizacion +
                          "'"),
            "-1|" + venta);

  // Exactly one PDF is expected, so a second printing fails too.
  const QStringList impresos = pdf.entryList({"*.pdf"}, QDir::Files);
  ASSERT_EQ(impresos.size(), 1) << Textos().join(" | ").toStdString();
  QStringList palabras;
  for (const auto& p : zbt::test::PalabrasPdf(pdf.filePath(impresos.first()), carpeta_.filePath("venta.html")))
    palabras << p.texto;
  const QString texto = palabras.join(' ');
  for (const QString& esperado : {QStringLiteral("FV"), numero, venta, QStringLiteral("901")})
    EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << " in: " << texto.toStdString();
  FijarImpresoraActual({});
}
