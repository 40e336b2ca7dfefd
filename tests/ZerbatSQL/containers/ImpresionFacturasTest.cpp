// "Imprimir..." of the import-invoicing window on two invoices imported from
// a workbook, to the PDF printer: the brand's documents in one report, the
// audit tape one document per report with Esc answered both ways, and a
// cancelled print dialog that prints nothing.
#include <QDir>
#include <QRegularExpression>

#include "PruebaFacturasLibro.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/reports/RegistroReportes.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "platform/ui/StatusBar.h"
#include "tests/ZerbatSQL/reports/Apoyo.h"
#include "tests/support/PalabrasPdf.h"
#include "tests/support/VentanaModal.h"

namespace {

// Every test starts with the window open on brand C1 and two invoices listed, FV-501 and FV-502.
// Elegir() arms the answer to the print dialog, a click on cmdInformes prints, and Impresos() sums
// up the PDFs found afterwards.
class ImpresionFacturas : public PruebaFacturasLibro {
 protected:
  void SetUp() override {
    PruebaFacturasLibro::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    salida_ = QStringLiteral("FV7");
    RegistrarVentanasReportes();
    Programa().NombreTablaReportes = QStringLiteral("rpts350");
    QDir(carpeta_.filePath(QStringLiteral("app"))).mkpath(QStringLiteral("Reportes"));
    FijarImpresoraActual(QStringLiteral("PDFCreator"));
    Preparar({QStringLiteral("UPDATE comprobantes SET CategoriaDoc = 'VENTAS' WHERE IdComprobante = 'FV'")});
    ventana_ = std::make_unique<frmFacturacionEsp>();
    ventana_->RecibirContexto(zbt::test::ContextoLanzador(ed_, &host_));
    ventana_->Estado().SalidaActiva = salida_;
    ventana_->show();

    Bienes({{"FV7-1", "C1", "PA", "A-1", "5"}, {"FV7-2", "O'BR", "PB", "B-1", "5"}});
    const QString ruta = Libro(QStringLiteral("imprimir.xlsx"), {Hoja("uno", "FV7-C1", "2024-03-10", {{1, "A-1"}}),
                                                                 Hoja("dos", "FV7-C1", "2024-03-10", {{2, "A-1"}})});
    // The import runs twice. The first pass accepts the basic set-up and the Resumen sheet; the
    // invoice numbers are then typed into C2 and C3, and the documents are counted after the
    // second pass.
    Archivo(ruta).answer(Answer::Yes, "configuracion basica").answer(Answer::Yes, "Hoja Resumen").openWith();
    ImportarFV();
    Teclear(ruta, {{"C2", "FV-501"}, {"C3", "FV-502"}});
    Archivo(ruta).answer(Answer::Yes, "configuracion basica");
    ImportarFV();
    ASSERT_EQ(Documentos().size(), 2);
    QTest::mouseClick(ventana_->cmdVenta(), Qt::LeftButton);
    ClicMarca(QStringLiteral("C1"));
    // Sorted before comparing, so the order of the list in the window is not part of the check.
    QStringList listadas = Textos(ventana_->LstFV());
    listadas.sort();
    ASSERT_EQ(J(listadas), J({"FV: FV-501", "FV: FV-502"}));
    // Drops the dialogs of the imports, so that a test finding Textos() empty speaks of the
    // printing alone.
    dialogos().reset();
  }
  // The window goes first because it works on the fixture's connection and host. The printer is
  // set through a free function, so it has to be cleared by hand.
  void TearDown() override {
    ventana_.reset();
    FijarImpresoraActual({});
    PruebaFacturasLibro::TearDown();
  }

  // The print dialog answered as a person does: the variant with that title
  // and "Imprimir", or "Cancelar".
  void Elegir(const QString& titulo) {
    // The handler must be armed before the click, since the dialog opens inside it, and is kept in
    // a member to outlive this call. titulo is captured by copy for the same reason. An empty
    // title presses Cancelar.
    eleccion_ = std::make_unique<zbt::test::AlMostrarse<DlgImpresora>>([titulo](DlgImpresora& d) {
      for (int i = 0; i < d.CmbFormato->count(); ++i)
        if (d.CmbFormato->item(i)->text() == titulo) d.CmbFormato->setCurrentRow(i);
      QTest::mouseClick(titulo.isEmpty() ? static_cast<QWidget*>(d.CmdCancelar) : d.cmdAceptar[1], Qt::LeftButton);
    });
  }
  // The PDFs written: the invoice numbers each prints, and its pages.
  QStringList Impresos() const {
    // Each PDF becomes one text, numbers then pages: "FV-501,FV-502/1" is a single file of one
    // page with both invoices. The numbers and the files are sorted, so file names do not affect
    // the result.
    QStringList out;
    const QDir pdf(carpeta_.filePath(QStringLiteral("app/PDF")));
    for (const QFileInfo& f : pdf.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
      QStringList numeros;
      for (const auto& p : zbt::test::PalabrasPdf(f.filePath(), carpeta_.filePath(QStringLiteral("p.html"))))
        if (p.texto.contains(QLatin1String("FV-50"))) numeros << p.texto;
      numeros.sort();
      const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                         .match(zbt::test::EjecutarPrograma(QStringLiteral("pdfinfo"), {f.filePath()}));
      out << numeros.join(QLatin1Char(',')) + QLatin1Char('/') + m.captured(1);
    }
    out.sort();
    return out;
  }
  // Impresos() counts whatever is in the folder, so the output of an earlier run has to go before
  // the next one.
  void Limpiar() { QDir(carpeta_.filePath(QStringLiteral("app/PDF"))).removeRecursively(); }

  zbt::test::AnfitrionPrueba host_;
  std::unique_ptr<zbt::test::AlMostrarse<DlgImpresora>> eleccion_;
};

// Three prints in a row: the brand report gives one file for both invoices, the daily report one
// file for each, and Cancelar none.
TEST_F(ImpresionFacturas, LaMarcaEnteraYUnDocumentoPorReporte) {
  Elegir(QStringLiteral("Facturas de la Marca"));
  QTest::mouseClick(ventana_->cmdInformes(), Qt::LeftButton);
  EXPECT_EQ(J(Impresos()), "FV-501,FV-502/1");

  Limpiar();
  Elegir(QStringLiteral("Facturas del Dia por Documento"));
  QTest::mouseClick(ventana_->cmdInformes(), Qt::LeftButton);
  EXPECT_EQ(J(Impresos()), J({"FV-501/1", "FV-502/1"}));
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();

  Limpiar();
  Elegir(QString());
  QTest::mouseClick(ventana_->cmdInformes(), Qt::LeftButton);
  EXPECT_TRUE(Impresos().isEmpty());
  // Shows that the dialog did open, so the empty result comes from Cancelar and not from a click
  // that did nothing.
  EXPECT_TRUE(eleccion_->mostrada());
}

// Esc while the first document prints: asked before the second; the window
// stays; once the print ended Esc closes it again.
TEST_F(ImpresionFacturas, EscEntreDocumentos) {
  // Yes confirms the cancelling, so only the first document is left; No lets the second one print
  // too.
  const struct {
    const char* caso;
    Answer respuesta;
    QStringList impresos;
  } casos[] = {{"Yes stops", Answer::Yes, {"FV-501/1"}}, {"No goes on", Answer::No, {"FV-501/1", "FV-502/1"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    dialogos().reset();
    Limpiar();
    // The status text for record 1 of 2 marks the moment when the first document is printing. Esc
    // is pressed from inside that callback, and close() must be refused while the print goes on.
    // The text has to match the program's spelling exactly.
    zbt::ui::setStatusSink([this](const QString& texto, int) {
      if (texto != QLatin1String("Impromiendo Reg. 1 de 2")) return;
      QTest::keyClick(ventana_->LstFV(), Qt::Key_Escape);
      EXPECT_FALSE(ventana_->close());
    });
    dialogos().answer(c.respuesta, "¿Está seguro(a) que desea Cancelar la Impresion?");
    Elegir(QStringLiteral("Facturas del Dia por Documento"));
    QTest::mouseClick(ventana_->cmdInformes(), Qt::LeftButton);
    EXPECT_EQ(J(Impresos()), J(c.impresos));
    // The printing state must end after either answer, since the window refuses to close while it
    // lasts.
    EXPECT_FALSE(ventana_->Imprimiendo());
    EXPECT_TRUE(ventana_->isVisible());
  }
  // The sink is set through a free function and its callback holds this fixture's pointer, so it
  // is removed before the test ends.
  zbt::ui::setStatusSink({});
  // With no print running, Esc brings up the question about closing the window instead of the one
  // about cancelling.
  dialogos().answer(Answer::Yes, "Esta seguro(a) que desea cerrar esta ventana?");
  QTest::keyClick(ventana_.get(), Qt::Key_Escape);
  EXPECT_FALSE(ventana_->isVisible());
}

}  // namespace
