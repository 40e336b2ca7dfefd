// The print preview: its tabs and zoom, and what the page-range dialog makes
// of a typed list, printed through the PDF printer and read back from the PDF.
// Each drawn page carries a black band at a height of its own, so the order of
// the printed sheets is read from poppler's rendering of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/tools/FrmReport.h"
#include "ZerbatSQL/tools/frmPreview.h"
#include "platform/printing/PrinterCatalog.h"
#include "platform/ui/WindowFactory.h"
#include "tests/support/PalabrasPdf.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SalidaDiagnostico.h"
#include "tests/support/ScriptedDialogs.h"

using zbt::test::scriptedDialogs;
using zbt::ui::Answer;

namespace {

constexpr int kAncho = 11906;  // A4, as the PDF printer's paper
constexpr int kAlto = 16838;
constexpr int kBanda = 1400;   // page n has its band n bands down

// What the page-range dialog is answered with when the print command asks.
struct Respuesta {
  int opcion;     // 0 all pages, 1 the current page, 2 the list typed; -1 "Cerrar"
  QString texto;  // typed into the list box
};

class VistaPrevia : public ::testing::Test {
 protected:
  void SetUp() override {
    scriptedDialogs().reset();
    antes_ = NombreImpresoraActual();
    zbt::printing::setPdfFolder(dir_.path());
    FijarImpresoraActual(zbt::printing::kPdfPrinterName);
    RegistrarVentanasHerramientas();
    vista_ = zbt::ui::createWindowAs<frmPreview>(QStringLiteral("frmPreview"));
  }
  void TearDown() override {
    delete vista_.data();
    FijarImpresoraActual(antes_);
    EXPECT_FALSE(scriptedDialogs().pending());
  }

  // Pages drawn in the supported calling order, each with its band.
  void dibujar(int paginas) {
    vista_->SizePreview(kAncho, kAlto);
    for (int n = 1; n <= paginas; ++n) {
      if (n > 1) vista_->AddPage(n);
      QImage negro(8, 8, QImage::Format_RGB32);
      negro.fill(Qt::black);
      vista_->picPreview(n - 1).paintPicture(negro, 0, n * kBanda, kAncho, kBanda / 2);
    }
  }

  // Runs the print command, answering the modal page-range dialog it opens.
  QString imprimir(const Respuesta& r) {
    QString paginas;
    QTimer::singleShot(0, [&] {
      auto* dialogo = qobject_cast<frmPrint*>(QApplication::activeModalWidget());
      ASSERT_NE(dialogo, nullptr);
      EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Opciones"));
      EXPECT_TRUE(dialogo->chkPaginas(0)->isChecked());
      if (!r.texto.isEmpty()) QTest::keyClicks(dialogo->txtPag(), r.texto);  // typing picks the list
      if (r.opcion >= 0 && r.opcion < 2) dialogo->chkPaginas(r.opcion)->setChecked(true);
      (r.opcion < 0 ? dialogo->cmdCerrar() : dialogo->cmdImprimir())->click();
      paginas = dialogo->Paginas;
    });
    vista_->show();
    vista_->Imprimir();
    return paginas;
  }

  QStringList pdfs() const { return QDir(dir_.path()).entryList({QStringLiteral("*.pdf")}); }

  // The pages of the one PDF written, each told by the band it carries.
  QList<int> paginasImpresas() {
    const QStringList archivos = pdfs();
    if (archivos.size() != 1) return {};
    const QString pdf = dir_.filePath(archivos.first());
    const QString info = zbt::test::EjecutarPrograma(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n")).match(info);
    const int hojas = m.captured(1).toInt();
    const QString prefijo = dir_.filePath(QStringLiteral("hoja"));
    zbt::test::EjecutarPrograma(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"),
                                                             QStringLiteral("-gray"), pdf, prefijo});
    QList<int> out;
    const QStringList imagenes = QDir(dir_.path()).entryList({QStringLiteral("hoja*.pgm")}, QDir::Files, QDir::Name);
    EXPECT_EQ(imagenes.size(), hojas);
    for (const QString& f : imagenes) out << bandaDe(QImage(dir_.filePath(f)));
    return out;
  }

  static int bandaDe(const QImage& hoja) {
    int fila = -1;
    for (int y = 0; y < hoja.height() && fila < 0; ++y)
      if (qGray(hoja.pixel(hoja.width() / 2, y)) < 64) fila = y;
    return fila < 0 ? 0 : int(std::lround(double(fila) / hoja.height() * kAlto / kBanda));
  }

  QTemporaryDir dir_;
  QString antes_;
  QPointer<frmPreview> vista_;
};

TEST_F(VistaPrevia, ThreePagesGiveThreeTabsAndTheZoomStopsAtItsBounds) {
  ASSERT_NE(vista_, nullptr);
  dibujar(3);
  vista_->AddPage(1);  // page 1 is there from the start
  vista_->AddPage(5);  // a gap would part pages from their tabs
  vista_->resize(900, 700);
  vista_->show();
  EXPECT_EQ(vista_->windowTitle(), QStringLiteral("Vista Preliminar"));
  QStringList tabs;
  for (int i = 0; i < vista_->tabPreview()->count(); ++i) tabs << vista_->tabPreview()->tabText(i);
  EXPECT_EQ(tabs, (QStringList{QStringLiteral("Pág 1"), QStringLiteral("Pág 2"), QStringLiteral("Pág 3")}));
  EXPECT_EQ(vista_->Paginas(), 3);

  QStringList zooms;
  for (int i = 0; i < vista_->cboPercent()->count(); ++i) zooms << vista_->cboPercent()->itemText(i);
  EXPECT_EQ(zooms.first(), QStringLiteral("200%"));
  EXPECT_EQ(zooms.last(), QStringLiteral("30%"));
  EXPECT_EQ(zooms.size(), 18);
  EXPECT_EQ(vista_->cboPercent()->currentText(), QStringLiteral("100%"));
  EXPECT_EQ(vista_->Zoom(), 100);
  const int ancho100 = vista_->picChild()->width();

  for (int i = 0; i < 12; ++i) vista_->btnPreview(1)->click();
  EXPECT_EQ(vista_->Zoom(), 200);
  EXPECT_EQ(vista_->cboPercent()->currentText(), QStringLiteral("200%"));
  EXPECT_NEAR(vista_->picChild()->width(), 2 * ancho100, 2);
  // At twice the size the page no longer fits: both bars and the corner between them.
  EXPECT_TRUE(vista_->vscPreview()->isVisible());
  EXPECT_TRUE(vista_->hscPreview()->isVisible());
  EXPECT_TRUE(vista_->imgCorner()->isVisible());
  vista_->vscPreview()->setValue(vista_->vscPreview()->maximum());
  EXPECT_LT(vista_->picChild()->y(), 0);

  for (int i = 0; i < 20; ++i) vista_->btnPreview(2)->click();
  EXPECT_EQ(vista_->Zoom(), 30);
  EXPECT_EQ(vista_->cboPercent()->currentText(), QStringLiteral("30%"));
  EXPECT_NEAR(vista_->picChild()->width(), ancho100 * 3 / 10, 2);
  EXPECT_FALSE(vista_->vscPreview()->isVisible());

  // A chosen tab shows its page; the zoom list sets the zoom by its text.
  vista_->cboPercent()->setCurrentText(QStringLiteral("50%"));
  EXPECT_EQ(vista_->Zoom(), 50);
  vista_->tabPreview()->setCurrentIndex(2);
  const auto rgb = [](const QImage& i) { return i.convertToFormat(QImage::Format_RGB32); };
  const QImage mostrada = rgb(vista_->picChild()->pixmap().toImage());
  EXPECT_EQ(mostrada, rgb(vista_->picPreview(2).image()));
  EXPECT_NE(mostrada, rgb(vista_->picPreview(0).image()));
  vista_->grab().save(dir_.filePath(QStringLiteral("vista.png")));
  if (qEnvironmentVariableIsSet("ZBT_CAPTURA")) vista_->grab().save(qEnvironmentVariable("ZBT_CAPTURA"));
}

// What the dialog answers and what comes out of the PDF printer, on nine pages.
struct CasoImpresion {
  const char* nombre;
  Respuesta respuesta;
  QString paginas;         // the dialog's answer
  QList<int> impresas;     // pages on the sheets, in order; empty: no PDF
  QString aviso;           // the box shown, if any
};

class ImpresionVistaPrevia : public VistaPrevia, public ::testing::WithParamInterface<CasoImpresion> {};

TEST_P(ImpresionVistaPrevia, PrintsTheAnsweredPagesAndCloses) {
  const CasoImpresion& c = GetParam();
  dibujar(9);
  if (!c.aviso.isEmpty()) scriptedDialogs().answer(Answer::Ok, c.aviso);
  EXPECT_EQ(imprimir(c.respuesta), c.paginas);
  EXPECT_EQ(paginasImpresas(), c.impresas);
  if (c.impresas.isEmpty()) EXPECT_TRUE(pdfs().isEmpty());
  ASSERT_FALSE(scriptedDialogs().pending());
  if (!c.aviso.isEmpty()) {
    EXPECT_EQ(scriptedDialogs().prompts().last().title,
              c.aviso.startsWith(QStringLiteral("Esta")) ? QString() : QStringLiteral("Vista Preliminar - Imprimiendo"));
  }
  EXPECT_FALSE(vista_->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Rangos, ImpresionVistaPrevia,
    ::testing::Values(
        CasoImpresion{"AllPages", {0, {}}, QStringLiteral("TODO"), {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        CasoImpresion{"ListAndRangePastTheLastPage", {2, QStringLiteral("1, 3, 5; 8-10")},
                      QStringLiteral("1,  3,  5, 8, 9, 10"), {1, 3, 5, 8, 9}, {}},
        CasoImpresion{"AnyOrderAndRepeats", {2, QStringLiteral("3, 1;3")}, QStringLiteral("3,  1, 3"), {3, 1, 3}, {}},
        CasoImpresion{"DownwardRangeGivesNothing", {2, QStringLiteral("5-3")}, QString(), {}, {}},
        CasoImpresion{"BlankListGivesNothing", {2, QStringLiteral("   ")}, QString(), {}, {}},
        CasoImpresion{"CloseGivesNothing", {-1, QStringLiteral("2")}, QString(), {}, {}},
        CasoImpresion{"CurrentPageIsNotOffered", {1, {}}, QStringLiteral("ACTUAL"), {},
                      QStringLiteral("Esta opcion no esta disponible")},
        // Markers of the list itself and text after the number are read as the number they begin with.
        CasoImpresion{"EntryZeroIsToldAndTheOthersPrint", {2, QStringLiteral("2; 0, 4{X}")},
                      QStringLiteral("2,  0,  4{X}"), {2, 4}, QStringLiteral("340 ")}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(VistaPrevia, APrinterThatCannotBeginGivesThePrinterErrorAndCloses) {
  dibujar(2);
  FijarImpresoraActual(QStringLiteral("Impresora que no existe"));
  scriptedDialogs().answer(Answer::Ok, QStringLiteral("Revise que tenga una impresora instalada.  Si"));
  EXPECT_EQ(imprimir({0, {}}), QStringLiteral("TODO"));
  EXPECT_EQ(scriptedDialogs().prompts().last().title, QStringLiteral("Error de Impresora"));
  EXPECT_TRUE(pdfs().isEmpty());
  EXPECT_FALSE(vista_->isVisible());
}

// With the debug switch on, a failure in the print button's click stops in
// the click: no box, the error on the diagnostic output, the window closed,
// and nothing reaches the event loop.
TEST_F(VistaPrevia, WhileDebuggingAPrintFailureOfTheClickGoesToTheDiagnosticOutput) {
  dibujar(2);
  FijarImpresoraActual(QStringLiteral("Impresora que no existe"));
  Programa().EnDepuracion = true;
  zbt::test::SalidaDiagnostico diagnostico;
  QTimer::singleShot(0, [] {
    auto* dialogo = qobject_cast<frmPrint*>(QApplication::activeModalWidget());
    ASSERT_NE(dialogo, nullptr);
    dialogo->cmdImprimir()->click();
  });
  vista_->show();
  EXPECT_NO_THROW(QTest::mouseClick(vista_->btnPreview(0), Qt::LeftButton));
  Programa().EnDepuracion = false;
  EXPECT_TRUE(scriptedDialogs().prompts().isEmpty());
  EXPECT_TRUE(diagnostico.lineas.join(u'\n').contains(QStringLiteral("Ocurrio el error 482:")))
      << diagnostico.lineas.join(u'\n').toStdString();
  EXPECT_TRUE(pdfs().isEmpty());
  EXPECT_FALSE(vista_->isVisible());
}

TEST_F(VistaPrevia, WhileDebuggingTheTestPageFailureGoesToTheDiagnosticOutput) {
  std::unique_ptr<FrmReport> pagina(zbt::ui::createWindowAs<FrmReport>(QStringLiteral("FrmReport")));
  FijarImpresoraActual(QStringLiteral("Impresora que no existe"));
  Programa().EnDepuracion = true;
  zbt::test::SalidaDiagnostico diagnostico;
  EXPECT_NO_THROW(pagina->ImprimirPrueba());
  Programa().EnDepuracion = false;
  EXPECT_TRUE(scriptedDialogs().prompts().isEmpty());
  EXPECT_TRUE(diagnostico.lineas.join(u'\n').contains(QStringLiteral("Ocurrio el error 482:")))
      << diagnostico.lineas.join(u'\n').toStdString();
}

}  // namespace
