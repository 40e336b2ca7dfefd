// The preview window, offscreen: paging, the page box, zoom, load progress,
// closing, search, bookmarks and printing page lists to the PDF printer.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "ZbtReportes/salida/cDocumento.h"
#include "ZbtReportes/vista/PanelIzq.h"
#include "ZbtReportes/vista/VistaDocumento.h"
#include "ZbtReportes/vista/frmVistaPrev.h"
#include "platform/printing/Printer.h"
#include "platform/ui/Twips.h"
#include "tests/ZbtReportes/apoyo/GeneradorPrueba.h"

namespace zbt::report {
namespace {

// Builds small documents, finds the preview window that belongs to each one and drives it through
// its own buttons, boxes and trees. A document first receives its printer and target, then its
// pages, and the final status call ends the load, after which the window can be paged, zoomed,
// searched or printed. The window and the document keep each other's state, so the tests act on
// one and read the result from the other. Printing goes to files in a temporary folder, whose
// pages are then counted with an outside tool.
int paginasPdf(const QString& archivo) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {archivo});
  p.waitForFinished();
  // pdfinfo prints one "Label: value" pair per line; mid(6) drops the six characters of "Pages:"
  // and trimmed() the padding before the number.
  for (const QString& linea : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    if (linea.startsWith(QLatin1String("Pages:"))) return linea.mid(6).trimmed().toInt();
  }
  // No such line, for instance because the tool did not start: -1 matches none of the expected
  // counts, so the comparison fails.
  return -1;
}

// A document of `paginas` pages, loaded and shown in its preview.
struct Vista {
  // Declared first and therefore destroyed last: the printer and document references go before the
  // folder and its PDFs are removed.
  QTemporaryDir carpeta;
  std::shared_ptr<printing::QtPrinter> impresora;
  std::shared_ptr<cDocumento> doc = prueba::documentoBase();
  // Not owned here; it stays null until the constructor has finished the load.
  frmVistaPrev* vista = nullptr;

  // Page p prints textos[p - 1]; where the list is shorter, it prints "Pagina p" instead.
  explicit Vista(int paginas, const QStringList& textos = {}) {
    impresora = std::make_shared<printing::QtPrinter>(QStringLiteral("PDFCreator"), carpeta.path());
    doc->PrepararSalida(impresora, TipoDestino::ImpresoraForzarVP, paginas);
    for (int p = 1; p <= paginas; ++p) {
      // The document already has its first page open, so three pages take two AddPage calls,
      // before pages 2 and 3.
      if (p > 1) doc->AddPage();
      doc->ImprimirTexto(textos.value(p - 1, QStringLiteral("Pagina %1").arg(p)), 1000, 3000, QStringLiteral("F1"), 10);
    }
    bool cancelado = false;
    // The true marks the end of the load, which is what leaves the window on page 1 with its
    // controls ready.
    doc->StatusCarga(paginas, cancelado, true);
    vista = VistaDocumento::de(*doc);
  }
  QString caja() const { return vista->txtPag()->text(); }
};

TEST(VistaPrevia, PagingButtonsAndThePageBoxStayInsideTheDocument) {
  Vista v(3);
  ASSERT_NE(v.vista, nullptr);
  EXPECT_EQ(v.vista->PaginaVista(), 1);
  EXPECT_EQ(v.vista->panel(2), QStringLiteral("Pag. 1 de 3"));
  EXPECT_EQ(v.vista->panel(1), QStringLiteral("21.0 x 29.7"));
  // The steps form one sequence: each starts on the page where the previous one ended, so they
  // can't be reordered alone.
  const struct {
    std::function<void()> accion;
    int pagina;
    const char* caja;
  } pasos[] = {
      {[&] { v.vista->pulsarPagina(3); }, 1, "1"},   // previous on page 1
      {[&] { v.vista->pulsarPagina(6); }, 3, "3"},   // last
      {[&] { v.vista->pulsarPagina(4); }, 3, "3"},   // next on the last page
      {[&] { v.vista->pulsarPagina(3); }, 2, "2"},
      {[&] { v.vista->txtPag()->setText(QStringLiteral("7")); v.vista->ValidarTxtPag(); }, 3, "3"},
      {[&] { v.vista->txtPag()->setText(QStringLiteral("-2")); v.vista->ValidarTxtPag(); }, 3, "3"},
      {[&] { v.vista->txtPag()->setText(QStringLiteral("abc")); v.vista->ValidarTxtPag(); }, 3, "abc"},
      {[&] { v.vista->txtPag()->setText(QStringLiteral("2")); v.vista->ValidarTxtPag(); }, 2, "2"},
      {[&] { v.vista->pulsarPagina(1); }, 1, "1"},
  };
  // With three pages, "7" lands on 3 and "-2" keeps page 3 and restores the box, while "abc" keeps
  // the page but leaves the typed text standing.
  for (size_t i = 0; i < std::size(pasos); ++i) {
    pasos[i].accion();
    EXPECT_EQ(v.vista->PaginaVista(), pasos[i].pagina) << "step " << i;
    EXPECT_EQ(v.caja(), QString::fromUtf8(pasos[i].caja)) << "step " << i;
  }
  EXPECT_EQ(v.vista->panel(2), QStringLiteral("Pag. 1 de 3"));
}

TEST(VistaPrevia, ZoomListAndPointersStopAtTheEnds) {
  Vista v(1);
  QComboBox* lista = v.vista->cboPercent();
  // Steps of ten from 200 down to 30 give (200 - 30) / 10 + 1 = 18 entries, so a lower index means
  // a larger zoom.
  ASSERT_EQ(lista->count(), 18);
  EXPECT_EQ(lista->itemText(0), QStringLiteral("200%"));
  EXPECT_EQ(lista->itemText(17), QStringLiteral("30%"));
  EXPECT_EQ(lista->currentText(), QStringLiteral("100%"));
  const int ancho100 = v.vista->picPreview()->width();

  v.vista->clicEnPagina();  // no pointer chosen: nothing
  EXPECT_EQ(lista->currentText(), QStringLiteral("100%"));
  // Button 4 only chooses the enlarging pointer; the click on the page then moves the list one
  // entry, from 100% to 110%.
  v.vista->pulsarZoom(4);
  v.vista->clicEnPagina();
  EXPECT_EQ(lista->currentText(), QStringLiteral("110%"));
  EXPECT_DOUBLE_EQ(v.vista->Zoom(), 110);
  // The two pixels absorb the rounding of the page width to whole pixels.
  EXPECT_NEAR(v.vista->picPreview()->width(), ancho100 * 1.1, 2);
  v.vista->elegirPorcentaje(0);
  v.vista->clicEnPagina();
  EXPECT_EQ(lista->currentText(), QStringLiteral("200%"));
  v.vista->pulsarZoom(5);
  v.vista->elegirPorcentaje(17);
  v.vista->clicEnPagina();
  EXPECT_EQ(lista->currentText(), QStringLiteral("30%"));
  v.vista->pulsarZoom(3);
  v.vista->clicEnPagina();
  EXPECT_EQ(lista->currentText(), QStringLiteral("30%"));
  // Escala is a fraction where Zoom is a percentage: 30 becomes 0.3.
  EXPECT_NEAR(v.vista->Escala(), 0.3, 0.01);

  // The load's end shows page 1 at 100 % but keeps the user's choice.
  v.vista->pulsarPagina(1);
  bool cancelado = false;
  // Repeats the end of the load on a window whose zoom has been changed meanwhile.
  v.doc->StatusCarga(1, cancelado, true);
  EXPECT_NEAR(v.vista->picPreview()->width(), ancho100, 2);
  EXPECT_DOUBLE_EQ(v.vista->Zoom(), 30);
}

TEST(VistaPrevia, TallPageScrollRangeIsCappedAt32000Twips) {
  Vista v(1);
  // A fixed window size well below the enlarged page guarantees that there is something to scroll.
  v.vista->resize(800, 600);
  v.vista->elegirPorcentaje(0);  // 200 %: a page 33676 twips tall
  QScrollBar* barra = v.vista->vscPreview();
  // isVisibleTo asks whether the bar would show with its window; isVisible would depend on the
  // window itself being on screen.
  ASSERT_TRUE(barra->isVisibleTo(v.vista));
  const int area = ui::pixelsToTwips(v.vista->findChild<QWidget*>(QStringLiteral("picParent"))->height());
  // The cap replaces the real height: with a visible area of 8000 twips the maximum is 24000, not
  // 33676 - 8000 = 25676.
  EXPECT_EQ(barra->maximum(), 32000 - area);
  EXPECT_EQ(barra->pageStep(), 32000 - area);
}

TEST(VistaPrevia, ProgressWrapsAndClosingCancelsTheLoad) {
  auto doc = prueba::documentoBase();
  // Prepared by hand instead of through Vista, because the window has to be examined while the
  // load is still running.
  doc->PrepararSalida(std::make_shared<printing::RecordingPrinter>(), TipoDestino::VistaPrevia, 0);
  frmVistaPrev* vista = VistaDocumento::de(*doc);
  EXPECT_EQ(vista->BarraProgreso()->maximum(), 100) << "no total known";
  bool cancelado = false;
  doc->StatusCarga(250, cancelado);
  // The count starts over at each multiple of the maximum: 250 - 2 * 100 = 50.
  EXPECT_EQ(vista->BarraProgreso()->value(), 50);
  EXPECT_FALSE(cancelado);
  vista->close();
  // Closing the window doesn't stop the loader by itself; the loader learns of it through this
  // reference at its next status call.
  doc->StatusCarga(251, cancelado);
  EXPECT_TRUE(cancelado);
  doc->StatusCarga(251, cancelado, true);
  EXPECT_FALSE(vista->BarraProgreso()->isVisibleTo(vista));
  EXPECT_TRUE(vista->btnPreview()->isEnabled());
  EXPECT_EQ(vista->panel(3), QStringLiteral("Carga completa, el documento esta listo para imprimirse"));
}

TEST(VistaPrevia, SearchListsEveryMatchAndLeadsToItsPage) {
  Vista v(3, {QStringLiteral("Total ventas"), QStringLiteral("Venta Subtotal"), QStringLiteral("Otro 50%")});
  PanelIzq* panel = v.vista->panelIzq();
  panel->MostrarOpcion(0);
  // The spaces around the word are dropped and case is ignored, otherwise "Subtotal" on page 2
  // would not match.
  panel->TxtBusqueda()->setText(QStringLiteral("  total "));
  panel->CmdBuscar()->click();
  QTreeWidget* arbol = panel->tvBusqueda();
  ASSERT_EQ(arbol->topLevelItemCount(), 1);
  QTreeWidgetItem* raiz = arbol->topLevelItem(0);
  EXPECT_EQ(raiz->text(0), QStringLiteral("2 Resultados"));
  ASSERT_EQ(raiz->childCount(), 2);
  EXPECT_EQ(raiz->child(1)->text(0), QStringLiteral("Venta Subtotal"));
  // Emitting the signal stands for a mouse click and needs no item laid out on screen.
  emit arbol->itemClicked(raiz->child(1), 0);
  EXPECT_EQ(v.vista->PaginaVista(), 2);
  emit arbol->itemClicked(raiz, 0);
  EXPECT_EQ(v.vista->PaginaVista(), 2) << "the root leads nowhere";

  // A search without matches leaves the tree, whose nodes still lead to their pages.
  panel->TxtBusqueda()->setText(QStringLiteral("inexistente"));
  panel->CmdBuscar()->click();
  EXPECT_EQ(arbol->topLevelItem(0)->text(0), QStringLiteral("2 Resultados"));
  emit arbol->itemClicked(arbol->topLevelItem(0)->child(0), 0);
  EXPECT_EQ(v.vista->PaginaVista(), 1);

  // A percent sign is searched for, not taken as a wildcard.
  panel->TxtBusqueda()->setText(QStringLiteral("0%"));
  panel->CmdBuscar()->click();
  EXPECT_EQ(arbol->topLevelItem(0)->text(0), QStringLiteral("1 Resultados"));
}

TEST(VistaPrevia, BookmarksHangUnderTheirParentAndLeadToTheirPage) {
  auto doc = prueba::documentoBase();
  doc->PrepararSalida(std::make_shared<printing::RecordingPrinter>(), TipoDestino::ImpresoraForzarVP, 3);
  doc->AddOutline(QStringLiteral("A"), QStringLiteral("Ventas"));
  doc->AddPage();
  int pagina = -1;
  // A bookmark keeps the page open when it is added: A gets page 1, A1 page 2 and B page 3. The
  // third argument names the parent by its key.
  doc->AddOutline(QStringLiteral("A1"), QStringLiteral("Ventas de marzo"), QStringLiteral("A"), &pagina);
  doc->AddPage();
  doc->AddOutline(QStringLiteral("B"), QStringLiteral("Compras"), QString());
  bool cancelado = false;
  doc->StatusCarga(3, cancelado, true);
  frmVistaPrev* vista = VistaDocumento::de(*doc);
  PanelIzq* panel = vista->panelIzq();
  EXPECT_EQ(panel->OpcionActual(), 1) << "the load ends on the bookmarks";
  QTreeWidget* arbol = panel->tvMarcadores();
  QTreeWidgetItem* raiz = arbol->topLevelItem(0);
  // The heading counts nested bookmarks too, while the root has just two direct children, since A1
  // hangs under A.
  EXPECT_EQ(raiz->text(0), QStringLiteral("Hay 3 Marcadores"));
  ASSERT_EQ(raiz->childCount(), 2);
  EXPECT_EQ(raiz->child(0)->text(0), QStringLiteral("Ventas"));
  ASSERT_EQ(raiz->child(0)->childCount(), 1);
  EXPECT_EQ(raiz->child(0)->child(0)->text(0), QStringLiteral("Ventas de marzo"));
  emit arbol->itemClicked(raiz->child(0)->child(0), 0);
  EXPECT_EQ(vista->PaginaVista(), 2);
  emit arbol->itemClicked(raiz->child(1), 0);
  EXPECT_EQ(vista->PaginaVista(), 3);
}

TEST(VistaPrevia, DocumentWithoutBookmarksEndsOnAnEmptyBookmarksPanel) {
  Vista v(1);
  EXPECT_EQ(v.vista->panelIzq()->OpcionActual(), 1);
  EXPECT_EQ(v.vista->panelIzq()->tvMarcadores()->topLevelItem(0)->text(0), QStringLiteral("Hay 0 Marcadores"));
}

TEST(VistaPrevia, PrintsPageListsAllPagesAndTheCurrentPageToPdf) {
  const struct {
    const char* respuesta;
    int copias;
    int paginas;
    bool cierra;
  } casos[] = {
      {"2, 9, 3", 1, 1, false},  // 9 is past the end: the run stops there
      {"2, 9, 3", 2, 2, false},
      {"2, 3", 1, 2, false},
      {"TODO", 1, 5, true},
      {"TODO", 2, 10, true},
      {"ACTUAL", 3, 1, false},
  };
  for (const auto& c : casos) {
    Vista v(5);
    // Without this the window might never be visible, and the check on closing would prove
    // nothing.
    v.vista->show();
    v.impresora->setCopies(c.copias);
    // Takes the place of the question to the user, so it has to be set before the print button is
    // pressed.
    v.vista->pedirPaginas = [&] { return QString::fromUtf8(c.respuesta); };
    v.vista->pulsarZoom(1);
    ASSERT_FALSE(v.impresora->lastOutputFile().isEmpty()) << c.respuesta;
    EXPECT_EQ(paginasPdf(v.impresora->lastOutputFile()), c.paginas) << c.respuesta << " x" << c.copias;
    EXPECT_EQ(v.vista->isVisible(), !c.cierra) << c.respuesta;
  }
}

TEST(VistaPrevia, OpenPreviewKeepsItsDocumentUntilClosed) {
  // Both pointers only watch: neither keeps its object alive, and each tells when it is gone.
  std::weak_ptr<cDocumento> documento;
  QPointer<frmVistaPrev> ventana;
  {
    Vista v(3);
    documento = v.doc;
    ventana = v.vista;
  }  // the host lets the report go
  ASSERT_FALSE(documento.expired());
  ventana->pulsarPagina(6);
  EXPECT_EQ(ventana->PaginaVista(), 3);
  EXPECT_EQ(ventana->panel(2), QStringLiteral("Pag. 3 de 3"));
  // Closing drops the last reference to the document at once, while the window itself is only
  // queued for deletion.
  ventana->close();
  EXPECT_TRUE(documento.expired());
  // No event loop runs here, so the queued deletion has to be delivered by hand before the pointer
  // can turn null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ventana.isNull()) << "the window goes with its document";
}

TEST(VistaPrevia, CancelledRangePrintsNothing) {
  Vista v(2);
  // A null answer stands for a cancelled question; no output file may come of it.
  v.vista->pedirPaginas = [] { return QString(); };
  v.vista->ImprimirDocumento();
  EXPECT_TRUE(v.impresora->lastOutputFile().isEmpty());
}

}  // namespace
}  // namespace zbt::report
