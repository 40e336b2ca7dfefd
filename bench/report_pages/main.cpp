// report_pages: how long recording report primitives takes, and how long
// drawing one page takes in a short and in a long document (it must not grow
// with the document's length).
//   report_pages                  the figures
//   report_pages --pdf DIR        writes the driver's document to the PDF printer in DIR
//   report_pages --captura FILE   saves a picture of the preview window
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

#include "ZbtReportes/salida/Dibujo.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "ZbtReportes/vista/VistaDocumento.h"
#include "ZbtReportes/vista/frmVistaPrev.h"
#include "platform/printing/ImageSurface.h"
#include "platform/printing/Printer.h"
#include "tests/ZbtReportes/apoyo/GeneradorPrueba.h"

using namespace zbt;
using namespace zbt::report;

namespace {

constexpr int kPrimitivasPorPagina = 100;

// A document of `paginas` pages of 100 primitives each (texts and rules),
// recorded for the preview.
std::shared_ptr<cDocumento> documento(int paginas, double* segundos = nullptr) {
  auto doc = prueba::documentoBase();
  auto impresora = std::make_shared<printing::RecordingPrinter>();
  impresora->setLogging(false);
  doc->PrepararSalida(impresora, TipoDestino::ImpresoraForzarVP, paginas * kPrimitivasPorPagina);
  QElapsedTimer reloj;
  reloj.start();
  for (int p = 1; p <= paginas; ++p) {
    if (p > 1) doc->AddPage();
    doc->setCurrentY(1500);
    for (int k = 0; k < kPrimitivasPorPagina; ++k) {
      if (k % 10 == 9) {
        doc->ImprimirLinea(850, doc->CurrentY(), 11000, doc->CurrentY());
      } else {
        doc->ImprimirTexto(QStringLiteral("Producto %1").arg(p * 1000 + k), 850 + (k % 2) * 5000, doc->CurrentY(),
                           QStringLiteral("F1"), 9);
      }
      if (k % 2 == 1) doc->setCurrentY(doc->CurrentY() + 150);
    }
  }
  if (segundos) *segundos = reloj.nsecsElapsed() / 1e9;
  return doc;
}

// Mean time of drawing one page on a page-sized picture, in milliseconds.
double dibujar(cDocumento& doc, int pagina, int veces) {
  printing::ImageSurface hoja(11906, 16838, 96);
  double escala = 1;
  DibujarPagina(doc, &hoja, pagina, escala);
  QElapsedTimer reloj;
  reloj.start();
  for (int i = 0; i < veces; ++i) DibujarPagina(doc, &hoja, pagina, escala);
  return reloj.nsecsElapsed() / 1e6 / veces;
}

int escribirPdf(const QString& carpeta, const QString& captura) {
  auto doc = prueba::documentoBase(QStringLiteral("Listado de productos por grupo"));
  doc->FechaImpresion = true;
  doc->HoraImpresion = true;
  auto pdf = std::make_shared<printing::QtPrinter>(QStringLiteral("PDFCreator"),
                                                   carpeta.isEmpty() ? QDir::tempPath() : carpeta);
  pdf->setDocName(QStringLiteral("Listado"));
  prueba::Generacion g;
  g.registros = 150;
  prueba::generar(*doc, pdf, g);
  frmVistaPrev* vista = VistaDocumento::de(*doc);
  if (!captura.isEmpty()) {
    vista->resize(1200, 900);
    vista->show();
    vista->pulsarPagina(4);
    QApplication::processEvents();
    vista->grab().save(captura);
    std::printf("captura: %s\n", qPrintable(captura));
  }
  if (!carpeta.isEmpty()) {
    vista->pedirPaginas = [] { return QStringLiteral("TODO"); };
    vista->ImprimirDocumento();
    std::printf("pdf: %s (%d paginas)\n", qPrintable(pdf->lastOutputFile()), g.paginas);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.contains(QStringLiteral("--pdf")) || args.contains(QStringLiteral("--captura"))) {
    const int pdf = args.indexOf(QStringLiteral("--pdf"));
    const int captura = args.indexOf(QStringLiteral("--captura"));
    return escribirPdf(pdf > 0 ? args.value(pdf + 1) : QString(), captura > 0 ? args.value(captura + 1) : QString());
  }

  double grabacion = 0;
  auto largo = documento(1000, &grabacion);
  auto corto = documento(10);
  const double pagina900 = dibujar(*largo, 900, 50);
  const double pagina9 = dibujar(*corto, 9, 50);
  std::printf("record_100000_primitives: %.3f s\n", grabacion);
  std::printf("primitive_record_mean: %.2f us\n", grabacion * 1e6 / (1000.0 * kPrimitivasPorPagina));
  std::printf("draw_page_900_of_1000: %.3f ms\n", pagina900);
  std::printf("draw_page_9_of_10: %.3f ms\n", pagina9);
  return 0;
}
