// Drawing surfaces and printers: twips in, device out; jobs and pages; the
// printer list.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>

#include "Esperar.h"
#include "platform/printing/ImageSurface.h"
#include "platform/printing/PrinterCatalog.h"
#include "platform/printing/RecorderSurface.h"

namespace zbt::printing {
namespace {

QString pdfinfo(const QString& archivo) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {archivo});
  p.waitForFinished();
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(Surface, TextIsMeasuredAtTheDevicesResolutionInTwips) {
  // The same font measures (nearly) the same in twips whatever the resolution.
  RecorderSurface baja(11906, 16838, 96), alta(11906, 16838, 1200);
  for (Surface* s : {static_cast<Surface*>(&baja), static_cast<Surface*>(&alta)}) {
    s->setFontName(QStringLiteral("Arial"));
    s->setFontSize(10);
  }
  EXPECT_NEAR(baja.textHeight(QStringLiteral("A")), alta.textHeight(QStringLiteral("A")), 20);
  EXPECT_NEAR(alta.textHeight(QStringLiteral("A")), 230, 30);  // 10 pt with its line spacing
  EXPECT_NEAR(alta.textWidth(QStringLiteral("MMMM")) / alta.textWidth(QStringLiteral("M")), 4, 0.01);
  alta.setFontSize(20);
  EXPECT_NEAR(alta.textHeight(QStringLiteral("A")), 460, 50);
}

TEST(Surface, UserScaleMapsThePageOntoThePicture) {
  ImageSurface hoja(5953, 8419, 96);  // half an A4 page
  hoja.setUserScale(0, 0, 11906, 16838);
  hoja.drawWidth = 3;
  hoja.line(0, 8419, 11906, 8419);  // across the middle of the page
  const QImage& img = hoja.image();
  const int medio = img.height() / 2;
  EXPECT_LT(qGray(img.pixel(img.width() / 2, medio)), 100);
  EXPECT_EQ(qGray(img.pixel(img.width() / 2, medio / 2)), 255);
}

TEST(Printer, PdfJobsKeepBlankPagesAndEachJobIsANewFile) {
  QTemporaryDir carpeta;
  QtPrinter pdf(kPdfPrinterName, carpeta.path());
  pdf.setPaper(16838, 11906);  // A4 landscape
  pdf.print(QStringLiteral("uno"));
  pdf.newPage();
  pdf.newPage();
  pdf.print(QStringLiteral("tres"));
  pdf.endDoc();
  const QString primero = pdf.lastOutputFile();
  const QString info = pdfinfo(primero);
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595")))) << info.toStdString();
  EXPECT_NEAR(pdf.width(), 16838, 1);

  pdf.newPage();  // a job of two blank pages
  pdf.endDoc();
  EXPECT_NE(pdf.lastOutputFile(), primero);
  EXPECT_TRUE(pdfinfo(pdf.lastOutputFile()).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
  EXPECT_EQ(pdf.jobsEnded(), 2);
}

TEST(PrinterCatalog, ATestCatalogReplacesTheSystemsAndNamesIgnoreCase) {
  struct Prueba : PrinterCatalog {
    QStringList names() const override { return {QStringLiteral("Caja")}; }
    QString defaultName() const override { return QStringLiteral("Caja"); }
    std::unique_ptr<Printer> open(const QString& name) const override {
      if (name.compare(QStringLiteral("caja"), Qt::CaseInsensitive) != 0) return nullptr;
      return std::make_unique<RecordingPrinter>(QStringLiteral("Caja"));
    }
  } prueba;
  EXPECT_TRUE(printers().names().contains(kPdfPrinterName));
  EXPECT_NE(printers().open(QStringLiteral("pdfcreator")), nullptr);
  installPrinters(&prueba);
  EXPECT_EQ(printers().names(), QStringList{QStringLiteral("Caja")});
  EXPECT_EQ(printers().open(QStringLiteral("CAJA"))->name(), QStringLiteral("Caja"));
  EXPECT_EQ(printers().open(kPdfPrinterName), nullptr);
  installPrinters(nullptr);
  EXPECT_TRUE(printers().names().contains(kPdfPrinterName));
}

}  // namespace
}  // namespace zbt::printing

namespace zbt::printing {
namespace {

// A text in a Code 39 font prints as the bars a scanner reads as its value,
// whatever the font's name case; a value the symbology cannot hold, or the
// same text in another font, prints as letters.
TEST(Surface, Code39FontsPrintBarsThatReadAsTheValue) {
  const struct {
    const char* fuente;
    const char* texto;
    const char* leido;  // what a barcode reader finds ("" for nothing)
  } casos[] = {{"Free 3 of 9", "*ZB7-1*", "ZB7-1"},
               {"free 3 OF 9", "*7709876543210*", "7709876543210"},
               {"IDAutomationHC39M", "*A B.$/+%*", "A B.$/+%"},
               {"Free 3 of 9", "*a_b{X}*", ""},
               {"Arial", "*ZB7*", ""}};
  QTemporaryDir dir;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    ImageSurface hoja(8000, 2000, 300);
    hoja.setFontName(QString::fromLatin1(c.fuente));
    hoja.setFontSize(20);
    hoja.currentX = 500;
    hoja.currentY = 500;
    const double ancho = hoja.textWidth(QString::fromLatin1(c.texto));
    hoja.print(QString::fromLatin1(c.texto));
    const QString png = dir.filePath(QStringLiteral("b.png"));
    ASSERT_TRUE(hoja.image().save(png));
    QProcess lector;
    lector.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png});
    lector.waitForFinished(zbt::test::kEsperaMs);
    EXPECT_EQ(QString::fromUtf8(lector.readAllStandardOutput()).trimmed(), QString::fromLatin1(c.leido));
    if (*c.leido) EXPECT_NEAR(ancho, (std::strlen(c.texto) * 13 - 1) * 20 * 3.0 / 64 * 20, 1) << "the bars' width";
  }
}

}  // namespace
}  // namespace zbt::printing
