// The report control: library-wide settings set by name, its folders, and
// reports handed out with a fresh output document.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ScriptedDialogs.h"
#include "ZbtReportes/control/ZbtPrinterCOM.h"
#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "platform/printing/PrinterCatalog.h"
#include "tests/ZbtReportes/apoyo/RegistrosPrueba.h"

namespace zbt::report {
namespace {

// Returns void because ASSERT_TRUE needs that. A failure leaves this helper but does not stop the
// SetUp or test that called it.
void escribir(const QString& ruta, const QString& texto) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(texto.toUtf8());
}

// The margins are in millimetres and differ from one another, so a mix-up between sides would show
// in the test that reads them back.
const char* const kVentas =
    "[General]\n"
    "Titulo=Ventas por cliente\n"
    "SubTitulo=Marzo\n"
    "Izq=15\nDer=10\nSup=25\nInf=12\n"
    "EstiloEncabezado=1\n"
    "NumeroDeSecciones=1\n"
    "[Fuentes]\n"
    "Fuente1=F1; Arial; Normal; TrueType\n"
    "Fuente2=F2; Arial; Bold; TrueType\n"
    "[Encabezado]\n"
    "Fila1=Clientes; 2\n"
    "[Seccion1]\n";

// Gives each test a control of its own on a temporary program folder with two definitions, one
// usable and one without sections.
struct Control : ::testing::Test {
  QTemporaryDir programa;
  std::unique_ptr<ZbtPrinterCOM> ctl = std::make_unique<ZbtPrinterCOM>();

  void SetUp() override {
    QDir(programa.path()).mkpath(QStringLiteral("Reportes"));
    escribir(programa.filePath(QStringLiteral("Reportes/Ventas.ini")), QString::fromUtf8(kVentas));
    escribir(programa.filePath(QStringLiteral("Reportes/SinSecciones.ini")),
             QStringLiteral("[General]\nTitulo=Vacio\nNumeroDeSecciones=0\n"));
    ctl->setProperty("FolderRpt", programa.filePath(QStringLiteral("Reportes")));
    // Setting this property also creates the PDF and Excel folders and directs the PDF printer's
    // output, so each test starts with both in place.
    ctl->setProperty("RutaProg", programa.path());
  }
  // These settings belong to the library and outlive the control, so a test that changed them
  // would otherwise affect the next one.
  void TearDown() override {
    ajustes().ModoDepuracion = false;
    ajustes().RsVariablesPrg.reset();
    printing::setPdfFolder({});
  }
};

TEST_F(Control, ReportFolderGetsItsFinalSeparator) {
  // A separator is added when neither "/" nor "\" ends the path, so a Windows path keeps its own.
  // An empty folder becomes "/".
  const struct {
    const char* dado;
    const char* leido;
  } casos[] = {{"/srv/zerbat/Reportes", "/srv/zerbat/Reportes/"},
               {"/srv/zerbat/Reportes/", "/srv/zerbat/Reportes/"},
               {"C:\\Zerbat\\Reportes\\", "C:\\Zerbat\\Reportes\\"},
               {"", "/"}};
  for (const auto& c : casos) {
    ctl->setProperty("FolderRpt", QString::fromUtf8(c.dado));
    EXPECT_EQ(ctl->property("FolderRpt").toString(), QString::fromUtf8(c.leido)) << c.dado;
  }
}

TEST_F(Control, CompanyIndexMovesTheCompaniesWhenTheyHaveThatRow) {
  // The index counts from 0 and the record set from 1, so index 2 asks for position 3. Three rows
  // have it; with two the set stays on its first row. In the last row there is no record set at
  // all, and the index is merely stored.
  const struct {
    int filas;
    bool conRegistros;
    int posicion;
  } casos[] = {{3, true, 3}, {2, true, 1}, {0, false, 0}};
  for (const auto& c : casos) {
    std::shared_ptr<prueba::RegistrosPrueba> empresas;
    if (c.conRegistros) {
      QList<QVariantList> filas;
      for (int i = 0; i < c.filas; ++i) filas.append({QStringLiteral("Empresa %1").arg(i)});
      empresas = std::make_shared<prueba::RegistrosPrueba>(QStringList{QStringLiteral("Empresa")}, filas);
    }
    // Wrapped as a pointer to the base type, because QVariant looks a value up by its exact type
    // and would not find a shared_ptr to the derived class under the base one.
    ctl->setProperty("RsVariablesPrg", QVariant::fromValue(std::shared_ptr<Registros>(empresas)));
    ctl->setProperty("IndexEmpresa", 2);
    EXPECT_EQ(ctl->property("IndexEmpresa").toInt(), 2);
    if (empresas) {
      EXPECT_EQ(empresas->posicion(), c.posicion) << c.filas << " rows";
    }
  }
}

TEST_F(Control, ProgramFolderGetsPdfAndExcelAndThePdfPrinterWritesThere) {
  EXPECT_TRUE(QDir(programa.filePath(QStringLiteral("PDF"))).exists());
  EXPECT_TRUE(QDir(programa.filePath(QStringLiteral("Excel"))).exists());
  EXPECT_EQ(ctl->property("RutaProg").toString(), programa.path());
  ctl->setProperty("RutaProg", programa.path() + QLatin1Char('/'));  // already there: nothing asked
  EXPECT_TRUE(test::scriptedDialogs().prompts().isEmpty());

  // The printer opens under a lower-case name, although the catalogue lists it as PDFCreator.
  auto pdf = printing::printers().open(QStringLiteral("pdfcreator"));
  ASSERT_NE(pdf, nullptr);
  // The slash cannot be part of a file name, so the output starts with "Ventas_marzo ".
  pdf->setDocName(QStringLiteral("Ventas/marzo"));
  pdf->print(QStringLiteral("Hola"));
  pdf->endDoc();
  const auto salida = static_cast<printing::QtPrinter&>(*pdf).lastOutputFile();
  EXPECT_EQ(QFileInfo(salida).absolutePath(), QFileInfo(programa.filePath(QStringLiteral("PDF"))).absoluteFilePath());
  EXPECT_TRUE(QFileInfo(salida).fileName().startsWith(QStringLiteral("Ventas_marzo "))) << salida.toStdString();
  EXPECT_TRUE(QFile::exists(salida));
  EXPECT_TRUE(printing::printers().names().contains(QStringLiteral("PDFCreator")));
}

TEST_F(Control, FolderThatCannotBeCreatedAsksAbortRetryIgnore) {
  // A regular file given as the program folder makes the creation of both PDF and Excel fail, so
  // the number of prompts tells how far the control went.
  const QString archivo = programa.filePath(QStringLiteral("no-es-carpeta"));
  escribir(archivo, QStringLiteral("x"));
  test::scriptedDialogs().answer(ui::Answer::Abort, QStringLiteral("Ocurrió el error 75"));
  ctl->setProperty("RutaProg", archivo);
  ASSERT_EQ(test::scriptedDialogs().prompts().size(), 1) << "Abort leaves the other folder alone";
  EXPECT_EQ(test::scriptedDialogs().prompts().first().title, QStringLiteral("Error inesperado"));

  // Clears the prompt of the first attempt, so that the two counted below belong to the second.
  test::scriptedDialogs().reset();
  test::scriptedDialogs().answer(ui::Answer::Ignore).answer(ui::Answer::Ignore);
  ctl->setProperty("RutaProg", archivo);
  EXPECT_EQ(test::scriptedDialogs().prompts().size(), 2) << "Ignore goes on with the next folder";
}

TEST_F(Control, NewReportCarriesAFreshDocumentWithTheDefinitionsPageSettings) {
  auto primero = ctl->NuevoRpt(QStringLiteral("Ventas"));
  ASSERT_NE(primero, nullptr);
  auto doc = primero->cDocumento();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->getPaginas().Count(), 1);
  EXPECT_EQ(doc->Titulo, QStringLiteral("Ventas por cliente"));
  EXPECT_EQ(doc->SubTitulo, QStringLiteral("Marzo"));
  EXPECT_NEAR(doc->MIzq, 15 * 56.7, 0.01);
  EXPECT_NEAR(doc->MDer, 10 * 56.7, 0.01);
  EXPECT_NEAR(doc->MSup, 25 * 56.7, 0.01);
  EXPECT_NEAR(doc->MInf, 12 * 56.7, 0.01);
  EXPECT_EQ(doc->EstiloEncabezado, 1);
  // Compares pointers: the document holds the same font list as the report, not an equal copy.
  EXPECT_EQ(doc->Fonts, primero->Fuentes()) << "the report's own fonts, shared";
  EXPECT_EQ(doc->EncP, primero->EncabezadoPag());
  EXPECT_EQ(doc->EncP->Item(1)->Texto, QStringLiteral("Clientes"));

  // A second page marks this document as used, so a new one with a single page cannot be confused
  // with it.
  doc->getPaginas().Add();
  // The name differs in case and still finds the same definition. The report object is shared
  // while its document is replaced, so "doc" stays with the caller alone.
  auto segundo = ctl->NuevoRpt(QStringLiteral("ventas"));
  EXPECT_EQ(segundo, primero) << "the cached definition";
  EXPECT_NE(segundo->cDocumento(), doc);
  EXPECT_EQ(segundo->cDocumento()->getPaginas().Count(), 1);

  // The third argument keeps the current document. It had one page, and the call adds another,
  // which gives 2.
  auto continuado = ctl->NuevoRpt(QStringLiteral("Ventas"), {}, true);
  EXPECT_EQ(continuado->cDocumento(), segundo->cDocumento());
  EXPECT_EQ(continuado->cDocumento()->getPaginas().Count(), 2) << "output goes on in the same document";
}

TEST_F(Control, UnusableDefinitionsGiveNoReportUnlessDebugging) {
  ctl->Reset();
  // Asking to go on needs a document from an earlier call. There is none yet, so the result is
  // null although the definition itself is usable.
  EXPECT_EQ(ctl->NuevoRpt(QStringLiteral("Ventas"), {}, true), nullptr) << "never had a document";
  EXPECT_EQ(ctl->NuevoRpt(QStringLiteral("SinSecciones")), nullptr);
  ctl->setProperty("ModoDepuracion", true);
  // The same definition that gave null now throws, which lets the person writing it see the
  // reason.
  EXPECT_THROW(ctl->NuevoRpt(QStringLiteral("SinSecciones")), ErrorReporte);
}

TEST_F(Control, ANewControlTurnsLogoAndDebugModeOffForTheLibrary) {
  ctl->setProperty("LogoOk", true);
  ctl->setProperty("ModoDepuracion", true);
  ctl->setProperty("FechaSesion", QDate(2026, 3, 31));
  // Merely building a second control changes what the first one reads, because both look at the
  // same library-wide settings.
  ZbtPrinterCOM otro;
  EXPECT_FALSE(ctl->property("LogoOk").toBool());
  EXPECT_FALSE(ajustes().ModoDepuracion);
  EXPECT_EQ(otro.property("FechaSesion").toDate(), QDate(2026, 3, 31)) << "the other settings stay";
}

}  // namespace
}  // namespace zbt::report
