// The display lists: the rows a 3-page document records, the page index and
// the filters, and the escaping of a search text.
#include <gtest/gtest.h>

#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "platform/printing/Printer.h"
#include "tests/ZbtReportes/apoyo/GeneradorPrueba.h"

namespace zbt::report {
namespace {

// Checks the rows that drawing calls leave in a display list, and how the list filters, clones and
// limits them. The first test goes through a document: it prepares the output, draws on three
// pages and compares each recorded row, in order, with a table of this struct, where x2 and y2 are
// not compared for text. The other tests fill bare lists with agregar, set a filter and read
// count(), which follows the filter in force.
struct Esperada {
  QString id;
  int pagina;
  QString tipo;
  QString dato;
  QString font;
  double x1, y1, x2, y2;
};

TEST(ListaObjetos, ThreePageDocumentRecordsEveryObjectWithItsPageAndTwips) {
  auto doc = prueba::documentoBase();
  auto impresora = std::make_shared<printing::RecordingPrinter>();
  doc->PrepararSalida(impresora, TipoDestino::ImpresoraForzarVP, 3);
  // The font name " F12" is expected back as "F1": the leading blank goes first, then two
  // characters are kept.
  doc->ImprimirTexto(QStringLiteral("Uno"), 850.5, 1500, QStringLiteral(" F12"), 10);
  doc->ImprimirLinea(850.5, 1800, 5000, 1700, 2, 8, 255);
  doc->AddPage();
  // The last two arguments change places in the row: 600 is recorded in Y2 and 900 in X2.
  doc->ImprimirImagen(QStringLiteral("Logo"), 1000, 2000, 600, 900);
  doc->AddPage();
  doc->ImprimirTexto(QStringLiteral("Tres {Pag}"), 1200, 3000, QStringLiteral("F2"), 12.5, nullptr,
                     QStringLiteral("NUMERACION"));
  double esquina = 0;
  // A frame 1000 wide and 400 high placed at 100, 200 reaches 1100, 600. With a corner of 0 it is
  // recorded as four plain lines: top, bottom, left and right.
  doc->Marco(1000, 400, &esquina, 100, 200);

  // IDs run on across pages, while Pagina goes up by one with each AddPage.
  const Esperada esperadas[] = {
      {"1", 1, "Texto", "Uno", "F1", 850.5, 1500, 0, 0},
      {"2", 1, "Line", {}, {}, 850.5, 1800, 5000, 1700},
      {"3", 2, "Imagen", "Logo", {}, 1000, 2000, 900, 600},
      {"4", 3, "Texto", "Tres {Pag}", "F2", 1200, 3000, 0, 0},
      {"5", 3, "Line", {}, {}, 100, 200, 1100, 200},
      {"6", 3, "Line", {}, {}, 100, 600, 1100, 600},
      {"7", 3, "Line", {}, {}, 100, 200, 100, 600},
      {"8", 3, "Line", {}, {}, 1100, 200, 1100, 600},
  };
  const ListaObjetos& lista = *doc->RsObjetos;
  ASSERT_EQ(lista.count(), static_cast<int>(std::size(esperadas)));
  for (int i = 0; i < lista.count(); ++i) {
    SCOPED_TRACE(i);
    const FilaObjeto& f = lista.fila(i);
    const Esperada& e = esperadas[i];
    EXPECT_EQ(f.ID, e.id);
    EXPECT_EQ(f.Pagina, e.pagina);
    EXPECT_EQ(f.Tipo, e.tipo);
    EXPECT_EQ(f.Dato, e.dato);
    EXPECT_EQ(f.Font, e.font);
    // No expected coordinate is -1, so a missing value cannot pass for a recorded one.
    EXPECT_DOUBLE_EQ(f.X1.value_or(-1), e.x1);
    EXPECT_DOUBLE_EQ(f.Y1.value_or(-1), e.y1);
    if (f.Tipo != QLatin1String("Texto")) {
      EXPECT_DOUBLE_EQ(f.X2.value_or(-1), e.x2);
      EXPECT_DOUBLE_EQ(f.Y2.value_or(-1), e.y2);
    } else {
      EXPECT_FALSE(f.X2.has_value());
    }
  }
  // What each kind carries beyond its position.
  EXPECT_EQ(lista.fila(0).DatoSF, QStringLiteral("Uno"));
  EXPECT_DOUBLE_EQ(lista.fila(0).Size.value_or(0), 10);
  EXPECT_EQ(lista.fila(1).DrawStyle, 8);
  EXPECT_EQ(lista.fila(1).DrawWidth, 2);
  EXPECT_EQ(lista.fila(1).Color, 0) << "the colour passed in is recorded as 0";
  EXPECT_EQ(lista.fila(3).Variable, QStringLiteral("NUMERACION"));
  EXPECT_DOUBLE_EQ(lista.fila(3).Size.value_or(0), 12.5);
  // Checked apart from the table because QString compares a null and an empty string as equal.
  EXPECT_TRUE(lista.fila(1).Dato.isNull());
  // Nothing went to the repeated lists, and the printer drew nothing.
  EXPECT_EQ(doc->RsPP->count(), 0);
  EXPECT_TRUE(impresora->operations().isEmpty());
}

TEST(ListaObjetos, PageFilterUsesTheIndexAndTextFilterIgnoresCase) {
  ListaObjetos lista;
  for (int pagina = 1; pagina <= 4; ++pagina) {
    for (int k = 0; k < 3; ++k) {
      FilaObjeto f;
      f.Pagina = pagina;
      f.Tipo = QStringLiteral("Texto");
      f.Dato = QStringLiteral("Total pagina %1 fila %2").arg(pagina).arg(k);
      lista.agregar(f);
    }
  }
  lista.setFilter(QStringLiteral("Pagina = 3"));
  // Indexes count within the filtered rows: fila(0) is now the seventh row added, after three rows
  // for each of pages 1 and 2.
  ASSERT_EQ(lista.count(), 3);
  EXPECT_EQ(lista.fila(0).Dato, QStringLiteral("Total pagina 3 fila 0"));
  lista.setFilter(QStringLiteral("Pagina = 9"));
  EXPECT_EQ(lista.count(), 0);
  auto clon = lista.clone();
  EXPECT_EQ(clon->count(), 12) << "a clone starts without the original's filter";
  clon->setFilter(QStringLiteral("Dato LIKE '%FILA 2%'"));
  // One row on each of the four pages ends in "fila 2", and the upper-case pattern still finds
  // them.
  EXPECT_EQ(clon->count(), 4);
  lista.setFilter({});
  EXPECT_EQ(lista.count(), 12);
  EXPECT_THROW(lista.setFilter(QStringLiteral("Dato = 1 OR 1=1")), ErrorReporte);
}

TEST(ListaObjetos, SearchTextIsMatchedLiterallyWhateverItHolds) {
  // The false cases are those a wildcard reading would accept: "50%" would find 500, "a*b" would
  // find axxb and "[x]" would find a bare x. The quote in O'Brien must not end the search text
  // early.
  const struct {
    const char* buscado;
    const char* valor;
    bool coincide;
  } casos[] = {
      {"50%", "Descuento 50% aplicado", true},
      {"50%", "Descuento 500 aplicado", false},
      {"O'Brien", "Cliente O'Brien", true},
      {"a*b", "a*b", true},
      {"a*b", "axxb", false},
      {"[x]", "lista [x]", true},
      {"[x]", "lista x", false},
      {"total", "SUBTOTAL", true},
  };
  for (const auto& c : casos) {
    ListaObjetos lista;
    FilaObjeto f;
    f.Dato = QString::fromUtf8(c.valor);
    lista.agregar(f);
    lista.setFilter(criterioContiene(QStringLiteral("Dato"), QString::fromUtf8(c.buscado)));
    EXPECT_EQ(lista.count() == 1, c.coincide) << c.buscado << " in " << c.valor;
  }
}

TEST(ListaObjetos, TextLongerThanItsColumnIsRefusedWithoutAHalfRow) {
  ListaObjetos lista;
  FilaObjeto f;
  f.Dato = QString(1001, QLatin1Char('x'));
  // The limit is 1000 characters: 1001 throws and leaves the list empty, and the same row then
  // goes in at exactly 1000.
  EXPECT_THROW(lista.agregar(f), ErrorReporte);
  EXPECT_EQ(lista.totalFilas(), 0);
  f.Dato = QString(1000, QLatin1Char('x'));
  lista.agregar(f);
  EXPECT_EQ(lista.totalFilas(), 1);
}

}  // namespace
}  // namespace zbt::report
