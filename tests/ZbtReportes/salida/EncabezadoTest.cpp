// The page header layout: what it records into the repeated list and where
// it leaves CurrentY.
#include <gtest/gtest.h>

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "platform/printing/Printer.h"
#include "tests/ZbtReportes/apoyo/GeneradorPrueba.h"
#include "tests/ZbtReportes/apoyo/RegistrosPrueba.h"

namespace zbt::report {
namespace {

// Lays out page headers on a document bound to a recording printer and reads back the rows left in
// RsEP. A test sets the document's switches and items first, then calls disponer, and looks at the
// rows and at CurrentY after that. The logo flag and the company data live in ajustes(), outside
// the fixture, so they are set before each test and cleared after it. The expected distances are
// built on a unit of 56.7: 170.1 is three units and 28.35 is half of one.
const QString kOrden = QStringLiteral("TEXTO; ALIN; ANCHO; FORMATO; POSX; POSY; FUENTE; TAMAÑO");

// The helpers read doc at the time of the call, so a test can put a new document in it halfway and
// go on using them. SetUp is not run again then: numbering and EncP have to be set on the new
// document.
struct Encabezado : ::testing::Test {
  std::shared_ptr<cDocumento> doc = prueba::documentoBase(QStringLiteral("Ventas del mes"));
  std::shared_ptr<printing::RecordingPrinter> impresora = std::make_shared<printing::RecordingPrinter>();

  void SetUp() override {
    doc->Numeracion = false;
    doc->EncP = std::make_shared<EncPie>();
    ajustes().LogoOk = false;
    ajustes().RsVariablesPrg = std::make_shared<prueba::RegistrosPrueba>(
        QStringList{QStringLiteral("Establecimiento"), QStringLiteral("Empresa"), QStringLiteral("Nit")},
        QList<QVariantList>{{QStringLiteral("Almacen Central"), QStringLiteral("Zerbat S.A."), QStringLiteral("900.123.456-7")}});
  }
  void TearDown() override {
    ajustes().LogoOk = false;
    ajustes().RsVariablesPrg.reset();
  }
  void item(const QString& linea) { doc->EncP->Add(linea, QStringLiteral("E%1").arg(doc->EncP->Count() + 1), kOrden); }
  // Whatever a test configures must be in place before this call. The single data row is what
  // turns {Mes} into Marzo.
  void disponer(TipoDestino destino = TipoDestino::ImpresoraForzarVP) {
    doc->PrepararSalida(impresora, destino);
    doc->setRsRpt(std::make_shared<prueba::RegistrosPrueba>(QStringList{QStringLiteral("Mes")},
                                                            QList<QVariantList>{{QStringLiteral("Marzo")}}));
  }
  const ListaObjetos& ep() const { return *doc->RsEP; }
  double anchoPagina() const { return impresora->width(); }
};

TEST_F(Encabezado, HiddenHeaderRecordsNothing) {
  doc->VerEncab = false;
  item(QStringLiteral("Titulo; 0"));
  disponer();
  EXPECT_EQ(ep().count(), 0);
  EXPECT_NEAR(doc->CurrentY(), 170.1, 1e-3);
}

TEST_F(Encabezado, DateAndPageLinesDependOnTheDestination) {
  doc->FechaImpresion = true;
  doc->HoraImpresion = true;
  doc->Numeracion = true;
  disponer(TipoDestino::ImpresoraForzarVP);
  ASSERT_GE(ep().count(), 2);
  EXPECT_TRUE(ep().fila(0).Dato.startsWith(QStringLiteral("Impreso el dia ")));
  EXPECT_TRUE(ep().fila(0).Dato.contains(QStringLiteral(" a las "))) << ep().fila(0).Dato.toStdString();
  EXPECT_NEAR(ep().fila(0).Y1.value_or(0), 170.1, 1e-3);
  // The page markers stay in the recorded text, unlike {Mes}, because one header row serves pages
  // with different numbers.
  EXPECT_EQ(ep().fila(1).Dato, QStringLiteral("Pag. {Pag}  de {Pags}"));
  EXPECT_EQ(ep().fila(1).Variable, QStringLiteral("NUMERACION"));
  EXPECT_NEAR(ep().fila(1).Y1.value_or(0), doc->MSup - 283.5, 1e-3);

  auto directo = prueba::documentoBase();
  directo->Numeracion = true;
  directo->PrepararSalida(std::make_shared<printing::RecordingPrinter>(), TipoDestino::DirectoImpresora);
  directo->setRsRpt(nullptr);
  EXPECT_EQ(directo->RsEP->fila(0).Dato, QStringLiteral("Pag. {Pag}"));
}

TEST_F(Encabezado, LongItemTextWrapsAtCharactersAndCentresEachLine) {
  item(QStringLiteral("Informe consolidado de existencias por bodega; 2; 30"));
  item(QStringLiteral("Siguiente; 0"));
  disponer();
  // The item's third value, 30, gives a box 30 * 56.7 = 1701 wide, so each line should be centred
  // 850.5 to the right of MIzq.
  const double ancho = 30 * 56.7;
  ASSERT_GE(ep().count(), 3);
  int lineas = 0;
  QString unido;
  double arribaPrevia = -1;
  // Stops at the next item's row, so lineas ends as both the number of wrapped lines and the index
  // of that row.
  for (int i = 0; i < ep().count() && ep().fila(i).Dato != QLatin1String("Siguiente"); ++i) {
    const FilaObjeto& f = ep().fila(i);
    ++lineas;
    unido += f.Dato;
    EXPECT_GT(f.Y1.value_or(0), arribaPrevia) << "each line below the previous";
    arribaPrevia = f.Y1.value_or(0);
    impresora->setFontName(QStringLiteral("Arial"));
    impresora->setFontSize(10);
    // Centred on its own width inside the box that starts at the left margin.
    const double w = impresora->textWidth(f.Dato);
    EXPECT_NEAR(f.X1.value_or(0) + w / 2, doc->MIzq + ancho / 2, 60) << f.Dato.toStdString();
  }
  EXPECT_GE(lineas, 2);
  // Spaces are dropped because a line break may fall on one; what must hold is that no other
  // character is lost, repeated or moved.
  EXPECT_EQ(QString(unido).remove(QLatin1Char(' ')), QStringLiteral("Informeconsolidadodeexistenciasporbodega"));
  // The next item without a position starts below the last line.
  const FilaObjeto& siguiente = ep().fila(lineas);
  EXPECT_EQ(siguiente.Dato, QStringLiteral("Siguiente"));
  EXPECT_GT(siguiente.Y1.value_or(0), arribaPrevia + 100);
}

TEST_F(Encabezado, FieldMarkersAreFilledFromTheReportRow) {
  item(QStringLiteral("Ventas de {Mes}; 0"));
  disponer();
  ASSERT_EQ(ep().count(), 1);
  EXPECT_EQ(ep().fila(0).Dato, QStringLiteral("Ventas de Marzo"));
}

TEST_F(Encabezado, LogoItemNeedsTheLogoFlagAndDefaultsToASquare) {
  item(QStringLiteral("@LOGO; 0"));
  disponer();
  EXPECT_EQ(ep().count(), 0);

  doc = prueba::documentoBase();
  doc->Numeracion = false;
  doc->EncP = std::make_shared<EncPie>();
  ajustes().LogoOk = true;
  item(QStringLiteral("@LOGO; 0"));
  disponer();
  ASSERT_EQ(ep().count(), 1);
  const FilaObjeto& logo = ep().fila(0);
  EXPECT_EQ(logo.Tipo, QStringLiteral("Imagen"));
  EXPECT_EQ(logo.Dato, QStringLiteral("Logo"));
  EXPECT_NEAR(logo.X1.value_or(0), doc->MIzq + 56.7, 1e-3);
  EXPECT_NEAR(logo.Y1.value_or(0), 170.1, 1e-3);
  // In an image row X2 and Y2 hold a width and a height, not the opposite corner. Both come from
  // MSup here, which makes the logo square.
  EXPECT_NEAR(logo.X2.value_or(0), doc->MSup - 226.8, 1e-3);
  EXPECT_NEAR(logo.Y2.value_or(0), doc->MSup - 226.8, 1e-3);
}

TEST_F(Encabezado, RulesOfTheItemsAndOfStyleOneEndApart) {
  item(QStringLiteral("@LINEA; 0"));
  disponer();
  ASSERT_EQ(ep().count(), 1);
  EXPECT_NEAR(ep().fila(0).X2.value_or(0), anchoPagina() - doc->MDer, 1e-3);

  doc = prueba::documentoBase(QStringLiteral("Balance"));
  doc->Numeracion = false;
  doc->EstiloEncabezado = 1;
  disponer();
  // Logo (empty), frame (4 sides, 4 arcs), establishment, company, tax
  // number, title, then the two rules.
  ASSERT_EQ(ep().count(), 15);
  // The rows before the rules add up to 1 + 8 + 3 + 1 = 13, so the rules sit at indexes 13 and 14.
  const FilaObjeto& primera = ep().fila(13);
  const FilaObjeto& segunda = ep().fila(14);
  EXPECT_EQ(ep().fila(0).Tipo, QStringLiteral("Imagen"));
  EXPECT_DOUBLE_EQ(ep().fila(0).X2.value_or(-1), 0) << "no logo: recorded with no size";
  EXPECT_EQ(ep().fila(9).Dato, QStringLiteral("Almacen Central"));
  EXPECT_EQ(ep().fila(10).Dato, QStringLiteral("Zerbat S.A."));
  EXPECT_EQ(ep().fila(11).Dato, QStringLiteral("900.123.456-7"));
  EXPECT_EQ(ep().fila(12).Dato, QStringLiteral("Balance"));
  EXPECT_NEAR(segunda.Y1.value_or(0) - primera.Y1.value_or(0), 28.35, 1e-3);
  // This rule ends MIzq further left than the one drawn by @LINEA, which stops at the page width
  // less MDer alone.
  EXPECT_NEAR(primera.X2.value_or(0), anchoPagina() - doc->MIzq - doc->MDer, 1e-3);
  EXPECT_NEAR(doc->CurrentY(), segunda.Y1.value_or(0) + 56.7, 1e-3);
}

TEST_F(Encabezado, FailureOutsideDebugModeClearsTheDataRows) {
  doc->EstiloEncabezado = 2;
  ajustes().RsVariablesPrg.reset();  // the company block cannot be filled
  disponer();
  // No exception leaves disponer; the null RsRpt is how the failure shows.
  EXPECT_EQ(doc->RsRpt(), nullptr);
  EXPECT_GT(ep().count(), 0) << "what was recorded before the failure stays";
}

}  // namespace
}  // namespace zbt::report
