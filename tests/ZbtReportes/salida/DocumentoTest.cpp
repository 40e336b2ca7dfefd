// The output document: where each primitive goes, where CurrentY ends, the
// page events and the destinations.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSet>
#include <QStringList>

#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "ZbtReportes/vista/VistaDocumento.h"
#include "ZbtReportes/vista/frmVistaPrev.h"
#include "platform/printing/Printer.h"
#include "platform/printing/RecorderSurface.h"
#include "tests/ZbtReportes/apoyo/GeneradorPrueba.h"

namespace zbt::report {
namespace {

using printing::Operation;

// A document that sends its primitives to a printer at once, with both kept at hand. The base
// document already has page 1 when the members are ready.
struct Directo {
  std::shared_ptr<cDocumento> doc = prueba::documentoBase();
  std::shared_ptr<printing::RecordingPrinter> impresora = std::make_shared<printing::RecordingPrinter>();
  Directo() { doc->PrepararSalida(impresora, TipoDestino::DirectoImpresora); }
  QList<Operation> de(Operation::Kind kind) const {
    QList<Operation> out;
    for (const auto& op : impresora->operations()) {
      if (op.kind == kind) out.append(op);
    }
    return out;
  }
};

TEST(Documento, CurrentYAfterEachPrimitive) {
  auto doc = prueba::documentoBase();
  doc->PrepararSalida(std::make_shared<printing::RecordingPrinter>(), TipoDestino::ImpresoraForzarVP);
  // The rows run in order on one document, and the last depends on the one before: the frame ends
  // at 900 + 400 = 1300, and the empty frame at 5000 must leave that value. For a line the larger
  // of its two heights counts, whichever way it is drawn.
  const struct {
    const char* caso;
    std::function<void(cDocumento&)> primitiva;
    double y;
  } casos[] = {
      {"line going up ends at its lower end", [](cDocumento& d) { d.ImprimirLinea(0, 500, 100, 300); }, 500},
      {"line going down", [](cDocumento& d) { d.ImprimirLinea(0, 300, 100, 700); }, 700},
      {"picture leaves its top", [](cDocumento& d) { d.ImprimirImagen(QStringLiteral("Logo"), 0, 2000, 1000, 500); }, 2000},
      {"frame leaves its bottom", [](cDocumento& d) { double e = 10; d.Marco(1000, 400, &e, 0, 900); }, 1300},
      {"empty frame changes nothing", [](cDocumento& d) { double e = 10; d.Marco(1000, 0, &e, 0, 5000); }, 1300},
  };
  for (const auto& c : casos) {
    c.primitiva(*doc);
    EXPECT_DOUBLE_EQ(doc->CurrentY(), c.y) << c.caso;
  }
  // A text advances by the height of "A" measured on the page-sized picture.
  doc->ImprimirTexto(QStringLiteral("Hola"), 0, 1000, QStringLiteral("F1"), 10);
  // A range instead of a figure, since the height depends on the font found on the machine; 10
  // points are 200 twips.
  EXPECT_GT(doc->CurrentY(), 1000 + 150);
  EXPECT_LT(doc->CurrentY(), 1000 + 320);
}

TEST(Documento, FrameCornerIsAShareOfTheShorterSide) {
  // A share above 1 is taken as a percentage and written back as a fraction: 10 becomes 0.1, and
  // 0.1 of the shorter side, 400, is a radius of 40. The 0.25 is already a fraction and gives 100.
  // A share of 0 makes square corners.
  const struct {
    double porc;
    double radio;
    double porcDespues;
  } casos[] = {{10, 40, 0.1}, {0.25, 100, 0.25}, {0, 0, 0}};
  for (const auto& c : casos) {
    auto doc = prueba::documentoBase();
    doc->PrepararSalida(std::make_shared<printing::RecordingPrinter>(), TipoDestino::ImpresoraForzarVP);
    // Marco writes through the pointer, so it gets a copy and the row stays as it was.
    double porc = c.porc;
    doc->Marco(1000, 400, &porc, 0, 0);
    EXPECT_DOUBLE_EQ(porc, c.porcDespues);
    const ListaObjetos& lista = *doc->RsObjetos;
    // Four sides, plus four corner arcs when there is a radius. Rows count from 0, so row 4 is the
    // first of the arcs.
    EXPECT_EQ(lista.count(), c.radio > 0 ? 8 : 4);
    if (c.radio > 0) {
      EXPECT_EQ(lista.fila(4).Tipo, QStringLiteral("Circle"));
      EXPECT_DOUBLE_EQ(lista.fila(4).Radio.value_or(0), c.radio);
      // With the frame at x = 0, the centre of this corner lies one radius inside.
      EXPECT_DOUBLE_EQ(lista.fila(4).X1.value_or(0), c.radio);
    }
  }
}

TEST(Documento, PrintingDirectlyNumbersThePageAndDropsTheTotal) {
  Directo d;
  // Two calls after the base page make this page 3.
  d.doc->AddPage();
  d.doc->AddPage();
  // The variable name that turns numbering on is matched in any case.
  const QStringList variables = {QStringLiteral("NUMERACION"), QStringLiteral("numeracion")};
  for (const QString& variable : variables) {
    // Passed by reference and rewritten. Pages leave as they are made, before the total can be
    // known, so "de {Pags}" is cut off; the space before it stays. The variable is set again on
    // each turn because the first call uses up the markers.
    QVariant dato = QStringLiteral("Pag. {Pag} de {Pags}");
    d.doc->ImprimirTexto(dato, 100, 200, QStringLiteral("F1"), 10, nullptr, variable);
    EXPECT_EQ(dato.toString(), QStringLiteral("Pag. 3 "));
  }
  const auto textos = d.de(Operation::Kind::Text);
  ASSERT_GE(textos.size(), 2);
  EXPECT_EQ(textos.last().text, QStringLiteral("Pag. 3 "));
  EXPECT_EQ(textos.last().page, 3);
  EXPECT_EQ(d.doc->RsObjetos->count(), 0) << "printed at once, not recorded";
}

TEST(Documento, ConfigurationObjectsAreRecordedEvenWhenPrintingDirectly) {
  Directo d;
  // Compared with a count taken first, so the check holds whatever has been printed before.
  const int antes = d.de(Operation::Kind::Text).size();
  d.doc->ImprimirTexto(QStringLiteral("Fijo"), 100, 400, QStringLiteral("F1"), 10, nullptr, {}, true);
  EXPECT_EQ(d.de(Operation::Kind::Text).size(), antes);
  EXPECT_EQ(d.doc->RsObjetos->count(), 1);
  // The text was not printed, yet it still advances the position for whatever comes next.
  EXPECT_GT(d.doc->CurrentY(), 400);
}

TEST(Documento, DoubleLineStylesPrintTwoLines24TwipsApart) {
  Directo d;
  d.impresora->clearOperations();
  // Styles 7 and 8 are drawn as two lines of styles 1 and 2, each 12 twips from the height given:
  // 1000 becomes 988 and 1012. Style 6 is still a single line at its own height.
  d.doc->ImprimirLinea(100, 1000, 5000, 1000, 1, 8, 255);
  d.doc->ImprimirLinea(100, 2000, 5000, 2000, 1, 6);
  const auto lineas = d.de(Operation::Kind::Line);
  ASSERT_EQ(lineas.size(), 3);
  EXPECT_DOUBLE_EQ(lineas[0].y1, 988);
  EXPECT_DOUBLE_EQ(lineas[1].y1, 1012);
  EXPECT_EQ(lineas[0].drawStyle, 2);
  EXPECT_EQ(lineas[2].drawStyle, 6);
  EXPECT_DOUBLE_EQ(lineas[2].y1, 2000);
}

TEST(Documento, AddPageEjectsAndRepeatsTheHeaderOnlyWhenPrinting) {
  Directo d;
  d.doc->setRsRpt(nullptr);
  d.doc->setCurrentY(5000);
  // Receives the new page's number: 2, after the base document's first page.
  int numero = 0;
  d.doc->AddPage(&numero);
  EXPECT_EQ(numero, 2);
  // Direct printing goes back to the top by itself, while the recorded output below keeps 5000.
  // Code that serves both must set the position after a new page.
  EXPECT_DOUBLE_EQ(d.doc->CurrentY(), 0);
  EXPECT_EQ(d.de(Operation::Kind::NewPage).size(), 1);

  auto vista = prueba::documentoBase();
  vista->PrepararSalida(std::make_shared<printing::RecordingPrinter>(), TipoDestino::ImpresoraForzarVP);
  vista->setCurrentY(5000);
  // The returned pointer is the document's own measuring surface; the caller does not own it.
  printing::Surface* lienzo = vista->AddPage(&numero);
  EXPECT_EQ(lienzo, vista->PictureOUT().get());
  EXPECT_DOUBLE_EQ(vista->CurrentY(), 5000) << "the caller sets CurrentY for the new page";
}

TEST(Documento, PageEventsComeInOrderAndTheFirstPageRaisesOnlyTheSecond) {
  auto doc = std::make_shared<cDocumento>();
  QStringList eventos;
  // The handlers note the page count at the moment they are called: the first signal still sees
  // the old count, the second already includes the new page.
  QObject::connect(doc.get(), &cDocumento::AntesDeNuevaPagina, [&](cPagina*) {
    eventos << QStringLiteral("Antes %1").arg(doc->getPaginas().Count());
  });
  QObject::connect(doc.get(), &cDocumento::DespuesDeNuevaPagina, [&](cPagina*) {
    eventos << QStringLiteral("Despues %1").arg(doc->getPaginas().Count());
  });
  EXPECT_EQ(doc->getPaginas().Count(), 0);
  EXPECT_EQ(doc->getPaginas().PaginaActual(), nullptr);
  // This document does not come from the base helper, so it needs a font list and a surface to
  // measure on before it can take a text.
  auto fuentes = std::make_shared<Fuentes>();
  fuentes->Add(QStringLiteral("F1; Arial"));
  doc->Fonts = fuentes;
  doc->setPictureOUT(std::make_shared<printing::RecorderSurface>(11906, 16838));
  doc->ImprimirTexto(QStringLiteral("x"), 0, 0, QStringLiteral("F1"), 10);  // starts page 1
  doc->AddPage();
  doc->AddPage();
  EXPECT_EQ(eventos, (QStringList{QStringLiteral("Despues 1"), QStringLiteral("Antes 1"), QStringLiteral("Despues 2"),
                                  QStringLiteral("Antes 2"), QStringLiteral("Despues 3")}));
  // A null list handed over by pointer: the document uses its body list and stores it here for
  // later calls.
  ListaPtr destino;
  doc->ImprimirLinea(0, 0, 1, 1, 1, 0, 0, 1, 0, &destino);
  EXPECT_EQ(destino, doc->RsObjetos) << "no target list means the body list, written back";
  // Row 0 is the text that started page 1, so the line is row 1, and it belongs to the current
  // page, 3.
  EXPECT_EQ(doc->RsObjetos->fila(1).Pagina, 3);
}

TEST(Documento, RaisesPreparationPageAndProgressSignalsWithoutAnyWindow) {
  // Lists the preview windows open right now. It is compared before and after, not with zero,
  // because other tests may have left windows behind.
  const auto vistas = [] {
    QSet<QWidget*> abiertas;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<frmVistaPrev*>(w)) abiertas.insert(w);
    return abiertas;
  };
  const QSet<QWidget*> antes = vistas();
  auto doc = std::make_shared<cDocumento>();  // no preview attached
  QStringList eventos;
  QObject::connect(doc.get(), &cDocumento::SalidaPreparada, [&](cDocumento* d) {
    eventos << QStringLiteral("Preparada %1 %2").arg(d == doc.get()).arg(d->TotalRegistros);
  });
  QObject::connect(doc.get(), &cDocumento::PaginaCerrada, [&](cDocumento*, cPagina*) {
    eventos << QStringLiteral("Cerrada %1").arg(doc->getPaginas().Count());
  });
  QObject::connect(doc.get(), &cDocumento::AntesDeNuevaPagina, [&](cPagina*) { eventos << QStringLiteral("Antes"); });
  // The state comes by reference, so a handler can ask to stop; StatusCarga then hands the answer
  // to its caller through cancelado.
  QObject::connect(doc.get(), &cDocumento::ProgresoCarga, [&](cDocumento*, EstadoCarga& e) {
    eventos << QStringLiteral("Progreso %1 %2").arg(e.registroAct).arg(e.cargaCompleta);
    if (e.registroAct == 7) e.cancelado = true;  // the user closed the window
  });
  // Of these two calls just the second, the recorded one, raises SalidaPreparada, which is why
  // "Preparada" appears once in the list below.
  doc->PrepararSalida(std::make_shared<printing::RecordingPrinter>(), TipoDestino::DirectoImpresora, 9);
  doc->PrepararSalida(std::make_shared<printing::RecordingPrinter>(), TipoDestino::ImpresoraForzarVP, 9);
  ASSERT_NE(doc->PictureOUT(), nullptr) << "texts are measured on the document's own page-sized surface";
  // A bare document has no page yet. Adding one by hand raises neither of the two page signals
  // logged here; the AddPage that follows closes page 1 first and then announces the new one.
  doc->getPaginas().Add();
  doc->AddPage();
  bool cancelado = false;
  doc->StatusCarga(3, cancelado);
  EXPECT_FALSE(cancelado);
  doc->StatusCarga(7, cancelado);
  EXPECT_TRUE(cancelado);
  doc->StatusCarga(9, cancelado, true);
  EXPECT_EQ(eventos, (QStringList{QStringLiteral("Preparada 1 9"), QStringLiteral("Cerrada 1"), QStringLiteral("Antes"),
                                  QStringLiteral("Progreso 3 0"), QStringLiteral("Progreso 7 0"),
                                  QStringLiteral("Progreso 9 1")}));
  EXPECT_EQ(vistas(), antes) << "the document opened no window by itself";
}

TEST(Documento, OnlyAPrinterPreparesTheOutput) {
  auto doc = prueba::documentoBase();
  auto imagen = std::make_shared<printing::RecorderSurface>(100, 100);
  try {
    doc->PrepararSalida(imagen, TipoDestino::DirectoImpresora);
    FAIL() << "a picture was taken for a printer";
  } catch (const ErrorReporte& e) {
    EXPECT_EQ(e.Number(), 13);
  }
  // The failed call must leave no trace: the output type and the printer are the same as before
  // it.
  EXPECT_EQ(doc->TipoOUT, TipoDestino::VistaPrevia);
  EXPECT_EQ(doc->PrinterOut(), nullptr);
  // Here a surface that is not a printer is ignored without an error, unlike in PrepararSalida.
  doc->setLienzo(imagen);
  EXPECT_EQ(doc->PrinterOut(), nullptr) << "the canvas accepts only a printer";
}

TEST(Documento, PreviewShowsOnSecondPageAndLoadCompletion) {
  for (const TipoDestino destino : {TipoDestino::VistaPrevia, TipoDestino::ImpresoraForzarVP}) {
    auto doc = prueba::documentoBase();
    doc->PrepararSalida(std::make_shared<printing::RecordingPrinter>(), destino, 10);
    // The window exists from the preparation on but stays hidden. It is an ASSERT because the
    // lines below use the pointer.
    ASSERT_NE(VistaDocumento::de(*doc), nullptr);
    EXPECT_FALSE(VistaDocumento::de(*doc)->isVisible());
    doc->AddPage();
    // A plain preview opens as soon as the second page starts; the forced one waits until the load
    // is reported complete.
    EXPECT_EQ(VistaDocumento::de(*doc)->isVisible(), destino == TipoDestino::VistaPrevia);
    bool cancelado = false;
    doc->StatusCarga(10, cancelado, true);
    EXPECT_TRUE(VistaDocumento::de(*doc)->isVisible());
    EXPECT_FALSE(cancelado);
  }
}

TEST(Documento, LoadStatusBeforeAnyPreviewDoesNothingUntilComplete) {
  auto doc = prueba::documentoBase();
  auto impresora = std::make_shared<printing::RecordingPrinter>();
  doc->PrinterOut();
  doc->setPrinterOut(impresora);
  // Starts as true so that a call that writes nothing can be told from one that writes false.
  bool cancelado = true;
  doc->StatusCarga(3, cancelado);
  EXPECT_TRUE(cancelado) << "left as it was";
  EXPECT_EQ(VistaDocumento::de(*doc), nullptr);
  // The completion flag makes the window, shows it and sets cancelado, even though the output was
  // never prepared.
  doc->StatusCarga(3, cancelado, true);
  ASSERT_NE(VistaDocumento::de(*doc), nullptr);
  EXPECT_TRUE(VistaDocumento::de(*doc)->isVisible());
  EXPECT_FALSE(cancelado);
}

TEST(Documento, OutlineWithoutPageTakesTheCurrentPageCount) {
  auto doc = prueba::documentoBase();
  doc->getPaginas().Add();
  doc->getPaginas().Add();
  doc->getPaginas().Add();
  // A negative number asks for the default. The pages in existence, one from the base document and
  // three added, give 4, which is written back here and stored in the marker.
  int pagina = -1;
  doc->AddOutline(QStringLiteral("M1"), QStringLiteral("Cuarta"), QStringLiteral("0"), &pagina);
  EXPECT_EQ(pagina, 4);
  EXPECT_EQ(doc->getMarcadores().Item(1)->Page, 4);
}

}  // namespace
}  // namespace zbt::report
