// The printer test page: two pages through the PDF printer, each holding the
// centred line with its page number, and the message when the printer fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/tools/FrmReport.h"
#include "platform/printing/PrinterCatalog.h"
#include "platform/ui/WindowFactory.h"
#include "tests/support/PalabrasPdf.h"
#include "tests/support/ScriptedDialogs.h"

using zbt::test::scriptedDialogs;
using zbt::ui::Answer;

namespace {

// Prints FrmReport's test page and checks what reached the PDF folder and which message the user
// was told. The current printer outlives a test, so SetUp notes its name and TearDown puts it
// back. The tool windows are registered before FrmReport is created by name. A test queues the
// expected answer, calls ImprimirPrueba and then looks at the folder; an answer left over fails in
// TearDown.
class PaginaPrueba : public ::testing::Test {
 protected:
  void SetUp() override {
    scriptedDialogs().reset();
    antes_ = NombreImpresoraActual();
    zbt::printing::setPdfFolder(dir_.path());
    RegistrarVentanasHerramientas();
    ventana_.reset(zbt::ui::createWindowAs<FrmReport>(QStringLiteral("FrmReport")));
  }
  void TearDown() override {
    FijarImpresoraActual(antes_);
    EXPECT_FALSE(scriptedDialogs().pending());
  }
  QTemporaryDir dir_;
  QString antes_;
  // Declared after dir_, so it is destroyed first and the window is gone before its folder is
  // removed.
  std::unique_ptr<FrmReport> ventana_;
};

TEST_F(PaginaPrueba, TwoPagesEachHoldTheCentredLineFollowedByItsNumber) {
  ASSERT_NE(ventana_, nullptr);
  EXPECT_EQ(ventana_->windowTitle(), QStringLiteral("Formato de impresion"));
  FijarImpresoraActual(zbt::printing::kPdfPrinterName);
  scriptedDialogs().answer(Answer::Ok, QStringLiteral(
      "Se han enviado a la impresora dos páginas, cada una de ellas con una única línea centrada de texto."));
  ventana_->ImprimirPrueba();

  const QStringList pdfs = QDir(dir_.path()).entryList({QStringLiteral("*.pdf")});
  // Both pages must land in one file. The assertion is fatal because first() needs a non-empty
  // list.
  ASSERT_EQ(pdfs.size(), 1);
  const QString pdf = dir_.filePath(pdfs.first());
  EXPECT_TRUE(zbt::test::EjecutarPrograma(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(
      QStringLiteral("Pages:\\s+2\\n"))));
  const auto palabras = zbt::test::PalabrasPdf(pdf, dir_.filePath(QStringLiteral("palabras.html")));
  for (int pagina = 1; pagina <= 2; ++pagina) {
    SCOPED_TRACE(pagina);
    QStringList linea;
    double x = -1, y = -1;
    for (const auto& p : palabras)
      if (p.pagina == pagina) {
        // Keeps the position of the first word alone. On a page with no words x stays -1 and fails
        // the lower bound below.
        if (linea.isEmpty()) x = p.x, y = p.y;
        linea << p.texto;
      }
    EXPECT_EQ(linea.join(QLatin1Char(' ')), QStringLiteral("Esto se imprime en la página%1.").arg(pagina));
    // A4 in points: the line starts left of the middle and sits half-way down.
    EXPECT_GT(x, 595 * 0.2);
    EXPECT_LT(x, 595 * 0.5);
    // Half of 842 is 421, with 42.1 points of play either way: 378.9 to 463.1.
    EXPECT_NEAR(y, 842 / 2.0, 842 * 0.05);
  }
}

TEST_F(PaginaPrueba, APrinterThatCannotPrintGivesTheProblemMessage) {
  FijarImpresoraActual(QStringLiteral("Impresora que no existe"));
  scriptedDialogs().answer(Answer::Ok, QStringLiteral("Hubo un problema al imprimir en su impresora."));
  ventana_->ImprimirPrueba();
  EXPECT_TRUE(QDir(dir_.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

}  // namespace
