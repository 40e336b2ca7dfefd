// The same document on the recorder and on the PDF printer: page count and
// size, words where the display lists put them, and the page picture close
// to the one drawn on an image.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <numeric>
#include <vector>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "ZbtReportes/salida/Dibujo.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "ZbtReportes/vista/VistaDocumento.h"
#include "ZbtReportes/vista/frmVistaPrev.h"
#include "platform/printing/ImageSurface.h"
#include "platform/printing/Printer.h"
#include "tests/ZbtReportes/apoyo/GeneradorPrueba.h"
#include "tests/support/PalabrasPdf.h"

namespace zbt::report {
namespace {

using Palabra = test::PalabraPdf;
const auto ejecutar = test::EjecutarPrograma;
const auto palabras = test::PalabrasPdf;

struct Impreso : ::testing::Test {
  QTemporaryDir carpeta;
  std::shared_ptr<printing::QtPrinter> pdf;
  std::shared_ptr<cDocumento> doc = prueba::documentoBase();
  prueba::Generacion g;

  void SetUp() override {
    pdf = std::make_shared<printing::QtPrinter>(QStringLiteral("PDFCreator"), carpeta.path());
    g.registros = 130;
    g.destino = TipoDestino::ImpresoraForzarVP;
    prueba::generar(*doc, pdf, g);
    ASSERT_EQ(g.paginas, 3);
    VistaDocumento::de(*doc)->pedirPaginas = [] { return QStringLiteral("TODO"); };
    VistaDocumento::de(*doc)->ImprimirDocumento();
    ASSERT_TRUE(QFile::exists(pdf->lastOutputFile()));
  }
};

TEST_F(Impreso, PdfHasThePagesAndTheA4Size) {
  const QString info = ejecutar(QStringLiteral("pdfinfo"), {pdf->lastOutputFile()});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))))
      << info.toStdString();
}

TEST_F(Impreso, EveryRecordedTextIsPrintedWhereItsRowSays) {
  const QList<Palabra> impresas = palabras(pdf->lastOutputFile(), carpeta.filePath(QStringLiteral("texto.html")));
  ASSERT_FALSE(impresas.isEmpty());
  const ListaObjetos& cuerpo = *doc->RsObjetos;
  auto todas = cuerpo.clone();
  int comprobadas = 0;
  for (int i = 0; i < todas->count(); ++i) {
    const FilaObjeto& f = todas->fila(i);
    if (f.Tipo != QLatin1String("Texto")) continue;
    const QString primera = f.Dato.section(QLatin1Char(' '), 0, 0);
    const double x = f.X1.value_or(0) / 20.0;
    const double y = f.Y1.value_or(0) / 20.0;
    const bool hallada = std::any_of(impresas.begin(), impresas.end(), [&](const Palabra& p) {
      return p.pagina == f.Pagina && p.texto == primera && std::abs(p.x - x) < 1.5 && std::abs(p.y - y) < 3;
    });
    EXPECT_TRUE(hallada) << f.Dato.toStdString() << " on page " << f.Pagina << " at " << x << ", " << y;
    ++comprobadas;
  }
  EXPECT_GT(comprobadas, 130);
  // The header's page line, with its markers replaced, on every page.
  for (int p = 1; p <= 3; ++p) {
    const bool numero = std::any_of(impresas.begin(), impresas.end(), [&](const Palabra& w) {
      return w.pagina == p && w.texto == QString::number(p);
    });
    EXPECT_TRUE(numero) << "page number on page " << p;
  }
}

TEST_F(Impreso, PagePictureIsCloseToTheImageRendering) {
  const QString base = carpeta.filePath(QStringLiteral("pagina"));
  ejecutar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                                        QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"),
                                        QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                        pdf->lastOutputFile(), base});
  QImage impresa(base + QStringLiteral(".png"));
  ASSERT_FALSE(impresa.isNull());
  printing::ImageSurface hoja(pdf->width(), pdf->height(), 100);
  double escala = 1;
  DibujarPagina(*doc, &hoja, 2, escala);
  QImage dibujada = hoja.image().convertToFormat(QImage::Format_Grayscale8);
  if (qEnvironmentVariableIsSet("ZBT_GUARDAR_PAGINAS")) {
    dibujada.save(qEnvironmentVariable("ZBT_GUARDAR_PAGINAS") + QStringLiteral("/dibujada.png"));
    impresa.save(qEnvironmentVariable("ZBT_GUARDAR_PAGINAS") + QStringLiteral("/impresa.png"));
  }
  impresa = impresa.convertToFormat(QImage::Format_Grayscale8);
  ASSERT_LE(std::abs(impresa.width() - dibujada.width()), 1);
  ASSERT_LE(std::abs(impresa.height() - dibujada.height()), 1);
  const int w = std::min(impresa.width(), dibujada.width());
  const int h = std::min(impresa.height(), dibujada.height());
  // Rules are one device pixel wide, a hairline on the PDF and a full pixel
  // on the picture, so the pictures are compared by grey level and by their
  // ink profiles down and across the page (where text lines and columns lie).
  double diferencia = 0;
  std::vector<double> filasA(h), filasB(h), columnasA(w), columnasB(w);
  for (int y = 0; y < h; ++y) {
    const uchar* a = impresa.constScanLine(y);
    const uchar* b = dibujada.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      diferencia += std::abs(a[x] - b[x]);
      filasA[y] += 255 - a[x];
      filasB[y] += 255 - b[x];
      columnasA[x] += 255 - a[x];
      columnasB[x] += 255 - b[x];
    }
  }
  const auto correlacion = [](const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / n;
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / n;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      sab += (a[i] - ma) * (b[i] - mb);
      saa += (a[i] - ma) * (a[i] - ma);
      sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
  };
  // Rows of a rule (ink across most of the width) are left out of the row
  // profile; each profile is smoothed over five rows, as the renderers may
  // place a glyph's edge one pixel apart.
  std::vector<double> textoA, textoB;
  for (int y = 1; y + 1 < h; ++y) {
    const bool regla = filasB[y] > 0.5 * w * 255 || filasB[y - 1] > 0.5 * w * 255 || filasB[y + 1] > 0.5 * w * 255;
    if (regla) continue;
    double a = 0, b = 0;
    for (int k = std::max(0, y - 2); k <= std::min(h - 1, y + 2); ++k) {
      a += filasA[k];
      b += filasB[k];
    }
    textoA.push_back(a);
    textoB.push_back(b);
  }
  EXPECT_LT(diferencia / (w * h), 6.0);
  // Glyphs are hinted apart by the two renderers; a picture two pixels off
  // (or of another page) falls far below these.
  EXPECT_GT(correlacion(textoA, textoB), 0.7);
  EXPECT_GT(correlacion(columnasA, columnasB), 0.9);
}

}  // namespace
}  // namespace zbt::report
