// Label sheets: the start position (from the caller, the data set's column
// or the prompt), the quantity column, rows and pages, and the records whose
// quantity gives no label.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "platform/printing/Printer.h"
#include "tests/ZerbatSQL/reports/ReporteEmpresa.h"
#include "tests/support/PalabrasPdf.h"

namespace zbt::test {
namespace {

// Twips per millimetre: 1440 / 25.4 is about 56.7.
constexpr double kMm = 56.7;

// Three labels of 60 by 30 mm across, 5 mm apart, on A4 with 10 mm margins:
// eight rows fit on a page. The quantity is the data set's third column.
QString Hoja(int columnas) {
  // The sheet is nearly full both ways: 3 * 60 + 2 * 5 = 190 mm is the whole width between the
  // margins, and 8 * 30 + 7 * 5 = 275 mm fits in the 277 mm of height where a ninth row would not.
  // IdxCampoCant counts from zero, so 2 is the third column.
  return QStringLiteral(
             "[General]\nVersion=3.5\nTitulo=Etiquetas\nPapel=9\nIzq=10\nDer=10\nSup=10\nInf=10\nFuente=Arial\n"
             "Tamaño=10\nVerPie=Falso\nTipoInforme=2\nOrigenDatos=RS1\nNumeroDeSecciones=1\n"
             "[Fuentes]\nFuente1=F1; Arial; Normal; TrueType\nFuente2=f2; Arial; Bold; TrueType\n"
             "[Seccion1]\nEstilo=2\nEncab=2\nColumnas=%1\nFilas=2\nAncho=60\nAlto=30\nEspCols=5\nEspFilas=5\n"
             "IdxCampoCant=2\nMaxLineas=1\n"
             "Campo1=Producto; Producto; 0; 55; UCASE; ; 0; 5; F2; 10\n"
             "Campo2=Codigo; Codigo; 0; 55; C39; ; 0; 12; F1; 10\n"
             "Campo3=Precio; Precio; 0; 55; LETRAS; ; 0; 19; F1; 8\n")
      .arg(columnas);
}

// Where a product's text is expected; page, row and column all count from 1.
struct Etiqueta {
  QString producto;
  int pagina, fila, columna;
};

class EtiquetasTest : public ReporteEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("eti"); }

  // Rows "producto,cantidad" as a data set of Producto, Codigo, Cantidad, Precio.
  recordset::RecordsetPtr Datos(const QStringList& filas, const QString& extra = {}) {
    QStringList sel;
    // The quantity is quoted as text so that a case can pass "x". Apostrophes are doubled for SQL,
    // and a product cannot hold a comma because the comma ends it.
    for (const QString& f : filas)
      sel << QStringLiteral("SELECT '%1' AS Producto, 'ZB7' AS Codigo, '%2' AS Cantidad, 1190 AS Precio%3")
                 .arg(f.section(QLatin1Char(','), 0, 0).replace(QLatin1String("'"), QLatin1String("''")),
                      f.section(QLatin1Char(','), 1, 1), extra);
    // UNION ALL keeps equal rows, which a plain UNION would merge into one.
    return ed_.OpenRS(sel.join(QStringLiteral(" UNION ALL ")));
  }
};

TEST_F(EtiquetasTest, LabelsTakeTheStartPositionAndTheQuantityColumn) {
  struct Caso {
    const char* nombre;
    int columnas;
    QStringList filas;
    QString extra;     // more columns of the data set
    quint8 posIni;     // the caller's start position
    QString tecleado;  // typed at the prompt, when it comes
    QString mensaje;   // the message a record's quantity gives
    QList<Etiqueta> esperadas;
  };
  // Positions run left to right, then down: with three across, 5 is row 2, column 2. The data
  // set's PosIni of 4 wins over the caller's 7, giving row 2, column 1. A caller's 0 brings the
  // prompt. A record without a valid quantity takes no place, so C follows A directly, and B still
  // starts at position 2. Zero columns work as one, putting each label on its own row.
  const Caso casos[] = {
      {"desde el llamador", 3, {QStringLiteral("o'brien,2"), QStringLiteral("tuerca,1")}, {}, 5, {}, {},
       {{QStringLiteral("O'BRIEN"), 1, 2, 2}, {QStringLiteral("O'BRIEN"), 1, 2, 3}, {QStringLiteral("TUERCA"), 1, 3, 1}}},
      {"columna PosIni", 3, {QStringLiteral("a,1"), QStringLiteral("b,1")}, QStringLiteral(", 4 AS PosIni"), 7, {}, {},
       {{QStringLiteral("A"), 1, 2, 1}, {QStringLiteral("B"), 1, 2, 2}}},
      {"tecleada", 3, {QStringLiteral("a,1")}, {}, 0, QStringLiteral("3"), {}, {{QStringLiteral("A"), 1, 1, 3}}},
      {"cantidad no numerica", 3, {QStringLiteral("a,1"), QStringLiteral("b,x"), QStringLiteral("c,1")}, {}, 1, {},
       QStringLiteral("El indicador de Cantidad debe ser un Valor Numérico"),
       {{QStringLiteral("A"), 1, 1, 1}, {QStringLiteral("C"), 1, 1, 2}}},
      {"primera sin etiquetas", 3, {QStringLiteral("a,0"), QStringLiteral("b,2")}, {}, 2, {},
       QStringLiteral("El primer registro no tiene etiquetas para imprimir"),
       {{QStringLiteral("B"), 1, 1, 2}, {QStringLiteral("B"), 1, 1, 3}}},
      {"sin columnas", 0, {QStringLiteral("a,1"), QStringLiteral("b,1"), QStringLiteral("c,1")}, {}, 1, {}, {},
       {{QStringLiteral("A"), 1, 1, 1}, {QStringLiteral("B"), 1, 2, 1}, {QStringLiteral("C"), 1, 3, 1}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    dialogos().reset();
    // The answers are queued before printing because the prompt and the message come up while
    // Imprimir is running.
    if (!c.tecleado.isEmpty()) dialogos().type(c.tecleado, QStringLiteral("Digite Posicion Inicial"));
    if (!c.mensaje.isEmpty()) dialogos().answer(ui::Answer::Ok, c.mensaje);
    Reporte(QStringLiteral("Etiquetas"), Hoja(c.columnas));
    // A copy, since Imprimir takes its address and can write the position back.
    quint8 posIni = c.posIni;
    auto g = Imprimir(QStringLiteral("Etiquetas"), Datos(c.filas, c.extra), 0, &posIni);
    ASSERT_FALSE(g->Terminado());
    // An answer left in the queue means that an expected prompt or message never came.
    EXPECT_FALSE(dialogos().pending());
    QList<Etiqueta> vistas;
    for (const Texto& x : TextosVista(*g->Documento())) {
      // Each label prints three texts. Dropping the bar code, which starts with an asterisk, and
      // the price in words leaves one product per label to count.
      if (x.dato.startsWith(QLatin1Char('*')) || x.dato.startsWith(QLatin1String("MIL"))) continue;
      // The left margin counts twice: in the label's edge and inside it.
      const double col = (x.x - 2 * 10 * kMm - kMm) / (65 * kMm) + 1;
      // Takes off the top margin and the field's own 5 mm offset, then divides by the row step, 30
      // + 5 mm. A text at 50 mm gives (50 - 10 - 5) / 35 + 1 = 2.
      const double fila = (x.y - 10 * kMm - 5 * kMm) / (35 * kMm) + 1;
      // Checked before rounding, because rounding alone would accept a label up to half a cell out
      // of place.
      EXPECT_NEAR(col, std::round(col), 0.01) << x.dato.toStdString();
      EXPECT_NEAR(fila, std::round(fila), 0.01) << x.dato.toStdString();
      vistas.append({x.dato, x.pagina, static_cast<int>(std::lround(fila)), static_cast<int>(std::lround(col))});
    }
    ASSERT_EQ(vistas.size(), c.esperadas.size());
    for (qsizetype i = 0; i < vistas.size(); ++i) {
      EXPECT_EQ(vistas[i].producto, c.esperadas[i].producto) << i;
      EXPECT_EQ(vistas[i].pagina, c.esperadas[i].pagina) << i;
      EXPECT_EQ(vistas[i].fila, c.esperadas[i].fila) << i;
      EXPECT_EQ(vistas[i].columna, c.esperadas[i].columna) << i;
    }
    // The position typed at the prompt must also reach the caller's variable.
    if (c.posIni == 0) EXPECT_EQ(posIni, 3);
  }
}

TEST_F(EtiquetasTest, SheetBreaksWhereTheNextRowDoesNotFitAndPrintsToPdf) {
  Reporte(QStringLiteral("Etiquetas"), Hoja(3));
  quint8 posIni = 2;
  auto vista = Imprimir(QStringLiteral("Etiquetas"), Datos({QStringLiteral("tornillo 3/8\",30")}), 0, &posIni);
  ASSERT_FALSE(vista->Terminado());
  const QList<Texto> t = TextosVista(*vista->Documento());
  // These point into t, so the list must stay unchanged until the last comparison with the PDF.
  QList<const Texto*> productos;
  for (const Texto& x : t)
    if (x.dato == QLatin1String("TORNILLO 3/8\"")) productos << &x;
  // Stops the test here if labels are missing, since indexes 22 and 23 are read next.
  ASSERT_EQ(productos.size(), 30);
  // 23 labels after the first position's gap fill page 1's eight rows; the
  // 24th starts page 2 at its top left.
  EXPECT_EQ(productos[22]->pagina, 1);
  EXPECT_EQ(productos[23]->pagina, 2);
  EXPECT_NEAR(productos[23]->x, 2 * 10 * kMm + kMm, 1);
  // 15 mm is the top margin of 10 plus the field's offset of 5, so page 2 starts at its first row
  // without the gap left on page 1.
  EXPECT_NEAR(productos[23]->y, 15 * kMm, 1);
  // The code comes out between asterisks, the start and stop sign of Code 39, and the price 1190
  // as words.
  EXPECT_TRUE(Buscar(t, QStringLiteral("*ZB7*")));
  EXPECT_TRUE(Buscar(t, QStringLiteral("MIL CIENTO NOVENTA")));

  // Set again because the first run had the variable's address. The same labels are now printed,
  // destination 1, where the run above was a preview, destination 0.
  posIni = 2;
  auto impreso = Imprimir(QStringLiteral("Etiquetas"), Datos({QStringLiteral("tornillo 3/8\",30")}), 1, &posIni);
  ASSERT_FALSE(impreso->Terminado());
  auto* pdf = dynamic_cast<printing::QtPrinter*>(impreso->ImpresoraJob().get());
  ASSERT_TRUE(pdf);
  const QString info = EjecutarPrograma(QStringLiteral("pdfinfo"), {pdf->lastOutputFile()});
  EXPECT_TRUE(info.contains(QStringLiteral("Pages:           2"))) << info.toStdString();
  const QList<PalabraPdf> palabras = PalabrasPdf(pdf->lastOutputFile(), carpeta_.filePath(QStringLiteral("eti.html")));
  // The first label, the last of page 1 and the first of page 2 are enough to catch a shift within
  // a page or at the break.
  for (const Texto* x : {productos[0], productos[22], productos[23]}) {
    // The preview measures in twips and the PDF in points, 20 twips each, hence the division. Only
    // "TORNILLO" is looked for because the PDF's text comes word by word; the tolerances are 1.5
    // points across and 3 down.
    EXPECT_TRUE(std::any_of(palabras.begin(), palabras.end(), [&](const PalabraPdf& p) {
      return p.pagina == x->pagina && p.texto == QLatin1String("TORNILLO") && std::abs(p.x - x->x / 20) < 1.5 &&
             std::abs(p.y - x->y / 20) < 3;
    })) << x->pagina << " " << x->x << " " << x->y;
  }
  // Optional page images for looking at by eye; no check depends on them.
  if (qEnvironmentVariableIsSet("ZBT_GUARDAR_PAGINAS"))
    EjecutarPrograma(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                                  pdf->lastOutputFile(),
                                                  qEnvironmentVariable("ZBT_GUARDAR_PAGINAS") + QStringLiteral("/etiquetas")});
}

}  // namespace
}  // namespace zbt::test
