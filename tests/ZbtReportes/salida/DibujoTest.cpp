// Page drawing: the repeated lists with their markers, the page's own rows,
// the font scale, the credit line and the fitting of the preview picture.
#include <gtest/gtest.h>


#include "ZbtReportes/salida/Dibujo.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "platform/printing/ImageSurface.h"
#include "platform/printing/Printer.h"
#include "platform/printing/RecorderSurface.h"
#include "tests/ZbtReportes/apoyo/GeneradorPrueba.h"

namespace zbt::report {
namespace {

using printing::Operation;

// Keeps the order of drawing and includes the credit line, which has its own kind and would
// otherwise be missed.
QList<Operation> textos(const printing::Surface& s) {
  QList<Operation> out;
  for (const auto& op : s.operations()) {
    if (op.kind == Operation::Kind::Text || op.kind == Operation::Kind::Credit) out.append(op);
  }
  return out;
}

struct Dibujo : ::testing::Test {
  std::shared_ptr<cDocumento> doc = prueba::documentoBase();
  std::shared_ptr<printing::RecordingPrinter> impresora = std::make_shared<printing::RecordingPrinter>();

  void SetUp() override {
    // Comes before the primitives: with this destination they are recorded in the document's
    // lists, and the printer stays empty until a test draws a page.
    doc->PrepararSalida(impresora, TipoDestino::ImpresoraForzarVP);
    // This list and RsPP below are repeated on each page drawn; the text calls without a list go
    // to the body of the current page.
    doc->ImprimirTexto(QStringLiteral("{Pag} de {Pags}"), 100, 100, QStringLiteral("F1"), 10, &doc->RsEP);
    doc->ImprimirTexto(QStringLiteral("{pag} minusculas"), 100, 300, QStringLiteral("F1"), 10, &doc->RsPP);
    for (int p = 1; p <= 5; ++p) {
      // The base document already has page 1, so five pages need four calls.
      if (p > 1) doc->AddPage();
      // The body text carries a marker on purpose, to show that it is left unreplaced there.
      doc->ImprimirTexto(QStringLiteral("Cuerpo %1 {Pag}").arg(p), 200, 1000, QStringLiteral("F1"), 10);
      doc->ImprimirLinea(200, 1200, 3000, 1200, 1, 7);
    }
  }
};

TEST_F(Dibujo, PageTwoOfFiveReplacesMarkersOnlyInTheRepeatedLists) {
  double escala = 1;
  DibujarPagina(*doc, impresora.get(), 2, escala);
  const auto t = textos(*impresora);
  // Header, body of page 2 and footer, in that order. The marker in lower case is not recognised
  // even in a repeated list.
  ASSERT_EQ(t.size(), 3);
  EXPECT_EQ(t[0].text, QStringLiteral("2 de 5"));
  EXPECT_EQ(t[1].text, QStringLiteral("Cuerpo 2 {Pag}"));
  EXPECT_EQ(t[2].text, QStringLiteral("{pag} minusculas"));
  // The double line of style 7 is two lines of style 1, 24 twips apart.
  QList<Operation> lineas;
  for (const auto& op : impresora->operations()) {
    if (op.kind == Operation::Kind::Line) lineas.append(op);
  }
  // Two lines, not ten: the other four pages recorded the same line and must not appear.
  ASSERT_EQ(lineas.size(), 2);
  EXPECT_EQ(lineas[0].drawStyle, 1);
  EXPECT_DOUBLE_EQ(lineas[1].y1 - lineas[0].y1, 24);
  EXPECT_EQ(doc->getPaginas().RsObjetos->filter(), QStringLiteral("Pagina = 2")) << "the filter stays";
}

TEST_F(Dibujo, PictureTargetIsClearedAndScalesFonts) {
  printing::RecorderSurface hoja(11906, 16838);
  // The scale is passed by reference and a 0 is corrected in the caller's variable.
  double escala = 0;
  DibujarPagina(*doc, &hoja, 1, escala);
  EXPECT_DOUBLE_EQ(escala, 1) << "a scale of 0 becomes 1";
  ASSERT_FALSE(hoja.operations().isEmpty());
  EXPECT_EQ(hoja.operations().first().kind, Operation::Kind::Clear);

  hoja.clearOperations();
  escala = 0.5;
  DibujarPagina(*doc, &hoja, 1, escala);
  // The 10 point font at scale 0.5. The clearing above matters, or the first text found would be
  // the unscaled one of the earlier drawing.
  EXPECT_DOUBLE_EQ(textos(hoja).first().fontSize, 5);

  impresora->clearOperations();
  escala = 0.5;
  DibujarPagina(*doc, impresora.get(), 1, escala);
  EXPECT_DOUBLE_EQ(textos(*impresora).first().fontSize, 10) << "the printer ignores the scale";
}

TEST_F(Dibujo, EmptyPageDrawsTheRepeatedListsOnly) {
  double escala = 1;
  // Page 9 does not exist, and that is no error: no body row matches it, the marker prints the
  // number as asked, and the total remains the document's 5.
  DibujarPagina(*doc, impresora.get(), 9, escala);
  const auto t = textos(*impresora);
  ASSERT_EQ(t.size(), 2);
  EXPECT_EQ(t[0].text, QStringLiteral("9 de 5"));
}

TEST_F(Dibujo, AngledTextIsTheCreditLineAtAFixedDevicePoint) {
  // The angle alone turns this row into the credit line. The text, position and font size given
  // here are ignored, while the 900 is kept.
  doc->ImprimirTexto(QStringLiteral("cualquiera"), 5000, 5000, QStringLiteral("F1"), 10, &doc->RsPP, {}, false, 900);
  double escala = 1;
  DibujarPagina(*doc, impresora.get(), 1, escala);
  const auto t = textos(*impresora);
  // The row was added last to the footer list, which is drawn after the body, so it is the last
  // text.
  const Operation& credito = t.last();
  EXPECT_EQ(credito.kind, Operation::Kind::Credit);
  EXPECT_EQ(credito.text, "Generado con ZbtReport - ZerbatSQL");
  EXPECT_DOUBLE_EQ(credito.x1, 10);
  EXPECT_DOUBLE_EQ(credito.y1, 1000);
  EXPECT_EQ(credito.escapement, 900);
  // 30 twips are 30 * 600 / 1440 = 12.5 device units, which round to 12; the size is passed as a
  // negative number.
  EXPECT_EQ(credito.fontSize, -12.0) << "30 twips at 600 dpi, halves to even";
}

TEST_F(Dibujo, KindIsComparedWithoutCaseAndUnknownKindsAreSkipped) {
  FilaObjeto texto;
  texto.Tipo = QStringLiteral("TEXTO");
  texto.Dato = QStringLiteral("mayusculas");
  texto.Font = QStringLiteral("F1");
  texto.Size = 10;
  texto.X1 = texto.Y1 = 0;
  texto.Angulo = 0;
  // A copy that differs in its kind alone, so nothing else can explain why it is skipped.
  FilaObjeto otro = texto;
  otro.Tipo = QStringLiteral("Rombo");
  auto lista = cDocumento::CrearRS();
  lista->agregar(texto);
  lista->agregar(otro);
  double escala = 1;
  DibujarObjetos(*doc, lista, impresora.get(), escala, 1, false);
  // The fixture recorded its own primitives in the document and drew none of them, so this single
  // operation comes from the list above.
  ASSERT_EQ(impresora->operations().size(), 1);
  EXPECT_EQ(impresora->operations().first().text, QStringLiteral("mayusculas"));
}

TEST(CalcularEscala, NarrowsOrShortensThePictureToThePageProportions) {
  printing::RecordingPrinter a4;  // 11906 x 16838
  // The first picture has the page's width and half its height, so its width must drop to 5953.
  // The second has half the width and the full height, so its height drops to 8419.
  const struct {
    double ancho, alto;
    double factor;
    bool cambiaAncho;
  } casos[] = {{11906, 8419, 0.5, true}, {5953, 16838, 0.5, false}};
  for (const auto& c : casos) {
    printing::ImageSurface hoja(c.ancho, c.alto, 96);
    // Resizes the picture in place and returns the factor, so the size checks below read the
    // changed surface.
    const double f = CalcularEscala(hoja, a4);
    EXPECT_NEAR(f, c.factor, 1e-3);
    EXPECT_NEAR(hoja.width() / hoja.height(), 11906.0 / 16838.0, 1e-3);
    EXPECT_NEAR(c.cambiaAncho ? hoja.width() : hoja.height(), c.cambiaAncho ? 5953 : 8419, 1);
    // Whatever the picture's size, its scale covers the whole page, so drawing code can go on
    // using page coordinates.
    EXPECT_DOUBLE_EQ(hoja.scaleWidth(), 11906);
    EXPECT_DOUBLE_EQ(hoja.scaleHeight(), 16838);
  }
}

// Drawing a page draws that page's primitives and nothing of the others: page
// 1 and the last page of a long document record as many operations as those
// of a short one. How long a page takes is the report_pages benchmark's.
TEST(DibujarPagina, OnePageCostsTheSameInALongDocument) {
  const auto operaciones = [](int paginas, bool ultima) {
    auto doc = prueba::documentoBase();
    doc->PrepararSalida(std::make_shared<printing::RecordingPrinter>(), TipoDestino::ImpresoraForzarVP);
    for (int p = 1; p <= paginas; ++p) {
      if (p > 1) doc->AddPage();
      // Forty lines per page at heights from 0 to 3900, enough to make any drawing of other pages
      // show up in the count.
      for (int k = 0; k < 40; ++k) doc->ImprimirLinea(0, k * 100, 1000, k * 100);
    }
    // A printer apart from the one the document was prepared with, so the count covers this one
    // drawing.
    printing::RecordingPrinter destino;
    destino.setLogging(true);
    double escala = 1;
    DibujarPagina(*doc, &destino, ultima ? paginas : 1, escala);
    return destino.operations().size();
  };
  for (const bool ultima : {false, true}) {
    SCOPED_TRACE(ultima ? "the last page" : "page 1");
    const qsizetype corto = operaciones(20, ultima);
    // Without this lower bound the comparison below would also hold if neither document drew
    // anything.
    EXPECT_GE(corto, 40) << "the page's own lines are drawn";
    EXPECT_EQ(operaciones(1000, ultima), corto) << "drawing a page must not draw the rest of the document";
  }
}

}  // namespace
}  // namespace zbt::report
