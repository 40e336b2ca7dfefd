// What closes a printed document: subtotal blocks with their roll-up into
// the enclosing group and their reset, formula items, the amount in words,
// the numbering resolution of the session's cash box and the signature
// blocks, on the preview's display list and in the printed PDF.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <cmath>

#include "platform/printing/Printer.h"
#include "tests/ZerbatSQL/reports/ReporteEmpresa.h"
#include "tests/support/PalabrasPdf.h"

namespace zbt::test {
namespace {

constexpr double kMm = 56.7;

const QString kGeneral = QStringLiteral(
    "[General]\nVersion=3.5\nTitulo=Factura\nPapel=1\nOrientacion=Vertical\nIzq=15\nDer=15\nSup=20\nInf=20\n"
    "Fuente=Arial\nTamaño=10\nVerPie=Verdadero\nTipoInforme=1\nOrigenDatos=RS1\n");
const QString kFuentes = QStringLiteral(
    "[Fuentes]\nFuente1=F1; Arial; Normal; TrueType\nFuente2=F2; Arial; Bold; TrueType\n"
    "Fuente3=F3; Arial; Italic; TrueType\n[Pie]\nFila1=Pagina {Pag}; 0\n");
// A document of one header and its items: what closes a document follows
// the last item of the last section.
const QString kDocumento = QStringLiteral(
    "[Seccion1]\nAgruparPor=Documento\nEstilo=1\nCampo1=Documento; Documento; 0; 60; ; ; 0; 0\n"
    "[Seccion2]\nCampo1=Item; Item; 0; 90\n");
const QString kOrdenS = QStringLiteral("OrdenS=IndexC; Titulo; Alin; Ancho; Formato; PosX; PosY; Fuente; Tamaño; Formula\n");

class FacturaTest : public ReporteEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("fac"); }

  void SetUp() override {
    ReporteEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({QStringLiteral("CREATE TABLE rpt_factura (Id INT PRIMARY KEY, Factura VARCHAR(20), Cliente VARCHAR(60), "
                             "TipoDocumento VARCHAR(2), Item VARCHAR(60), Valor DECIMAL(14,2), Nota TEXT)"),
              QStringLiteral("INSERT INTO rpt_factura VALUES "
                             "(1, 'FV-1', 'O''Brien {X} [X]; -- Ltda', 'Z1', 'Tornillo 3/8\"', 100.00, NULL),"
                             "(2, 'FV-1', 'O''Brien {X} [X]; -- Ltda', 'Z1', 'Tuerca', 250.50, NULL),"
                             "(3, 'FV-1', 'O''Brien {X} [X]; -- Ltda', 'Z1', 'Arandela', 649.50, NULL),"
                             "(4, 'FV-2', 'Almacén Ñandú', 'Z1', 'Taladro', 2000.00, NULL),"
                             "(5, 'FV-2', 'Almacén Ñandú', 'Z1', 'Broca', 500.00, NULL)"),
              QStringLiteral("REPLACE INTO comprobantes (IdComprobante, Descripcion, ManejaResoluciones) VALUES "
                             "('Z1', 'Factura de prueba', -1), ('Z''', 'Factura con comilla', -1), ('Z2', 'Remision', 0)"),
              QStringLiteral("INSERT INTO resoluciones (ID, TipDoc, NumeroRes, FechaRes, Prefijo, ConsecutivoIni, "
                             "ConsecutivoFin, ResolucionL2) VALUES "
                             "(7, 'Z1', '4520', '2021-03-05 00:00:00', 'FV', 1, NULL, DEFAULT),"
                             "(8, 'Z''', '4521', '2021-03-06 00:00:00', 'FC', 5, 90, NULL)"),
              QStringLiteral("INSERT INTO cajas_res (CodCaja, CodRes, TipDoc) VALUES (3, 7, 'Z1'), (3, 8, 'Z''')")});
    SesionActual().CajaActiva = 3;
  }

  // The pages of the printed PDF as pdftotext lays them out; none when the
  // job printed no PDF.
  static QStringList Paginas(ZbtImpresora& g) {
    auto* pdf = dynamic_cast<printing::QtPrinter*>(g.ImpresoraJob().get());
    if (!pdf) return {};
    return EjecutarPrograma(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf->lastOutputFile(), QStringLiteral("-")})
        .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  }

  recordset::RecordsetPtr Datos(const QString& donde = QStringLiteral("1")) {
    return ed_.OpenRS(QStringLiteral("SELECT * FROM rpt_factura WHERE ") + donde + QStringLiteral(" ORDER BY Id"));
  }

  // Two invoices: the header section groups by invoice and totals them all;
  // the items section adds up its values and closes each invoice with a
  // list of subtotal, tax, total and the total in words.
  QString Factura(const QString& general = {}) {
    return Reporte(QStringLiteral("Factura"),
                   kGeneral + QStringLiteral("NumeroDeSecciones=2\nEstiloFirmas=1\n") + general + kFuentes +
                       QStringLiteral("[Seccion1]\nAgruparPor=Factura\nEstilo=1\nEtiqetas=3\n"
                                      "ImprimirResolucion=Verdadero\n"
                                      "Campo1=Factura; Factura; 0; 60; ; ; 0; 0\nCampo2=Cliente; Cliente; 0; 110; ; ; 70; 0\n"
                                      "Campo3=Valor; ; 0; 0\n") +
                       kOrdenS +
                       QStringLiteral("SubTotal1=3; Total general; 1; 35; #,##0.00; 145; 0; F2; 10\n"
                                      "[Seccion2]\nBordes=3\nSaltoPagina=Verdadero\nImprimirResolucion=Verdadero\n"
                                      "Campo1=Item; Descripcion; 0; 90\nCampo2=TipoDocumento; Tipo; 0; 20\n"
                                      "Campo3=Valor; Valor; 1; 35; #,##0.00; SUMA\nStEstilo=1\nStPosX=140\n") +
                       kOrdenS +
                       QStringLiteral("SubTotal1=3; Subtotal; 1; 35; #,##0.00; 0; 0; F1; 10\n"
                                      "SubTotal2=0; IVA; 1; 35; #,##0.00; 0; 0; F1; 10; = SI1 * 0.19\n"
                                      "SubTotal3=0; Total; 1; 35; #,##0.00; 0; 0; F2; 10; = si1 + SI2\n"
                                      "SubTotal4=0; Son; 0; 150; LETRAS; -100; 0; F1; 9; = SI3\n"));
  }
};

// The page's texts in order, one page at a time.
QStringList DePagina(const QList<Texto>& t, int pagina) {
  QStringList out;
  for (const Texto& x : t)
    if (x.pagina == pagina) out << x.dato;
  return out;
}

// The position of dato within a page's texts, -1 when absent.
qsizetype En(const QStringList& pagina, const QString& dato) { return pagina.indexOf(dato); }

TEST_F(FacturaTest, InvoicesCloseWithSubtotalsTotalsInWordsResolutionAndSignatures) {
  Factura();
  auto g = Imprimir(QStringLiteral("Factura"), Datos(), 0);
  ASSERT_FALSE(g->Terminado()) << Textos().join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(dialogos().prompts().isEmpty()) << Textos().join(QStringLiteral(" | ")).toStdString();
  const QList<Texto> t = TextosVista(*g->Documento());
  ASSERT_EQ(g->Documento()->getPaginas().Count(), 2);
  const QStringList p1 = DePagina(t, 1), p2 = DePagina(t, 2);

  // Each invoice's block: its own sums (the running subtotal starts again
  // at the second invoice), the formulas over them and the total in words,
  // in this order, after the invoice's last item.
  struct Bloque {
    const QStringList& pagina;
    QString ultimo;
    QStringList filas;
  };
  const Bloque bloques[] = {
      {p1, QStringLiteral("649.50"),
       {QStringLiteral("Subtotal:"), QStringLiteral("1,000.00"), QStringLiteral("IVA:"), QStringLiteral("190.00"),
        QStringLiteral("Total:"), QStringLiteral("1,190.00"), QStringLiteral("Son:"),
        QStringLiteral("MIL CIENTO NOVENTA PESOS")}},
      {p2, QStringLiteral("500.00"),
       {QStringLiteral("Subtotal:"), QStringLiteral("2,500.00"), QStringLiteral("IVA:"), QStringLiteral("475.00"),
        QStringLiteral("Total:"), QStringLiteral("2,975.00"), QStringLiteral("Son:"),
        QStringLiteral("DOS MIL NOVECIENTOS SETENTA Y CINCO PESOS")}},
  };
  for (const Bloque& b : bloques) {
    SCOPED_TRACE(b.filas[1].toStdString());
    qsizetype desde = En(b.pagina, b.ultimo);
    ASSERT_GE(desde, 0) << b.pagina.join(QStringLiteral(" | ")).toStdString();
    const QStringList& pagina = b.pagina;
    for (const QString& fila : b.filas) {
      const qsizetype i = pagina.indexOf(fila, desde);
      EXPECT_GT(i, desde) << fila.toStdString() << " in " << b.pagina.join(QStringLiteral(" | ")).toStdString();
      if (i > desde) desde = i;
    }
  }
  // The list stacks its entries; labels end left of the block's column at 140 mm.
  const Texto* subtotal = Buscar(t, QStringLiteral("Subtotal:"));
  const Texto* iva = Buscar(t, QStringLiteral("IVA:"));
  ASSERT_TRUE(subtotal && iva);
  EXPECT_GT(iva->y, subtotal->y);
  EXPECT_LT(subtotal->x, 140 * kMm);
  // The header section's total is the sum its invoices handed up.
  const qsizetype general = En(p2, QStringLiteral("Total general"));
  EXPECT_GT(general, En(p2, QStringLiteral("2,975.00")));
  EXPECT_EQ(p2.value(general + 1), QStringLiteral("3,500.00"));
  EXPECT_FALSE(p1.contains(QStringLiteral("Total general")));

  // The resolution of cash box 3 for the type, its placeholders filled (a
  // Null column's stays), and the signature block, on both pages.
  for (const QStringList& p : {p1, p2}) {
    EXPECT_TRUE(p.contains(QStringLiteral("Resol. Dian 4520 de 05/03/2021"))) << p.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(p.contains(QStringLiteral("Del 1 al {ConsecutivoFin}")));
    EXPECT_TRUE(p.contains(QStringLiteral("*** Gracias por su Compra ***")));
    for (const char* c : {"Firma y Sello", "Elaborado por:", "Aprobado por:", "C.C. o NIT."})
      EXPECT_TRUE(p.contains(QString::fromUtf8(c))) << c;
    // The resolution stands above the signatures, not under them.
    EXPECT_LT(En(p, QStringLiteral("*** Gracias por su Compra ***")), En(p, QStringLiteral("Firma y Sello")));
  }
  const Texto* elaborado = Buscar(t, QStringLiteral("Elaborado por:"));
  const Texto* gracias = Buscar(t, QStringLiteral("*** Gracias por su Compra ***"));
  ASSERT_TRUE(elaborado && gracias);
  EXPECT_NEAR(elaborado->x, 17 * kMm, 1);
  EXPECT_GT(elaborado->y, gracias->y);

  // The same report printed: every text of the preview at its place in the PDF.
  auto impreso = Imprimir(QStringLiteral("Factura"), Datos(), 1);
  ASSERT_FALSE(impreso->Terminado());
  auto* pdf = dynamic_cast<printing::QtPrinter*>(impreso->ImpresoraJob().get());
  ASSERT_TRUE(pdf);
  const QList<PalabraPdf> palabras = PalabrasPdf(pdf->lastOutputFile(), carpeta_.filePath(QStringLiteral("factura.html")));
  for (const Texto& x : t) {
    const QString primera = x.dato.trimmed().section(QLatin1Char(' '), 0, 0);
    if (primera.isEmpty()) continue;
    EXPECT_TRUE(std::any_of(palabras.begin(), palabras.end(), [&](const PalabraPdf& p) {
      return p.pagina == x.pagina && p.texto == primera && std::abs(p.x - x.x / 20) < 1.5 && std::abs(p.y - x.y / 20) < 3;
    })) << x.dato.toStdString() << " on page " << x.pagina;
  }
  if (qEnvironmentVariableIsSet("ZBT_GUARDAR_PAGINAS"))
    EjecutarPrograma(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                                  pdf->lastOutputFile(),
                                                  qEnvironmentVariable("ZBT_GUARDAR_PAGINAS") + QStringLiteral("/factura")});
}

// The printed PDF as pdftotext reads it: a page its group ended carries
// its footer like the last page, the amount in words reads with one blank
// between words, a "0,00%" picture shows 0.16 as "16,00%", and a CM token of
// a closing block reads the column of the report's current record.
TEST_F(FacturaTest, PrintedPagesCarryFooterWordsPercentageAndTheCurrentRecordsColumn) {
  Reporte(QStringLiteral("Liquidacion"),
          kGeneral + QStringLiteral("NumeroDeSecciones=2\n") + kFuentes +
              QStringLiteral("[Seccion1]\nAgruparPor=Factura\nEstilo=1\nCampo1=Factura; Factura; 0; 60; ; ; 0; 0\n"
                             "[Seccion2]\nSaltoPagina=Verdadero\nCampo1=Item; Descripcion; 0; 70\n"
                             "Campo2=Valor; Valor; 1; 35; #,##0.00; SUMA\nCampo3=Tasa; Tasa; 1; 25; 0,00%\n"
                             "StEstilo=1\nStPosX=120\n") +
              kOrdenS +
              QStringLiteral("SubTotal1=2; Subtotal; 1; 35; #,##0.00; 0; 0; F1; 10\n"
                             "SubTotal2=0; Son; 0; 150; LETRAS; -100; 0; F1; 9; = SI1 * 1.19\n"
                             "SubTotal3=0; Triple; 1; 35; #,##0.00; 0; 0; F1; 10; = CM3 * 3\n"));
  auto rs = ed_.OpenRS(QStringLiteral("SELECT Id, Factura, Item, Valor, 0.16 AS Tasa FROM rpt_factura ORDER BY Id"));
  auto g = Imprimir(QStringLiteral("Liquidacion"), rs, 1);
  ASSERT_FALSE(g->Terminado()) << Textos().join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(dialogos().prompts().isEmpty()) << Textos().join(QStringLiteral(" | ")).toStdString();
  const QStringList paginas = Paginas(*g);
  ASSERT_EQ(paginas.size(), 2) << paginas.join(QStringLiteral("\n----\n")).toStdString();
  for (int p = 1; p <= 2; ++p) {
    SCOPED_TRACE(p);
    const QString& texto = paginas[p - 1];
    EXPECT_TRUE(texto.contains(QStringLiteral("Pagina %1").arg(p))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("16,00%"))) << texto.toStdString();
  }
  // 1,000.00 and 2,500.00 with their tax, in words; the last block stands on
  // the last record (500.00).
  EXPECT_TRUE(paginas[0].contains(QStringLiteral("MIL CIENTO NOVENTA PESOS"))) << paginas[0].toStdString();
  EXPECT_TRUE(paginas[1].contains(QStringLiteral("DOS MIL NOVECIENTOS SETENTA Y CINCO PESOS"))) << paginas[1].toStdString();
  EXPECT_TRUE(paginas[1].contains(QRegularExpression(QStringLiteral("Triple:\\s+1,500\\.00")))) << paginas[1].toStdString();
}

// The footer of a page its group ended fills its markers from the group it
// closes, not from the next group's first record.
TEST_F(FacturaTest, TheFooterOfAGroupsPageNamesTheGroupItCloses) {
  Reporte(QStringLiteral("PiePorGrupo"),
          kGeneral + QStringLiteral("NumeroDeSecciones=2\n") +
              QStringLiteral("[Fuentes]\nFuente1=F1; Arial; Normal; TrueType\n[Pie]\nFila1=Fin de {Factura} - {Item}; 0\n"
                             "[Seccion1]\nAgruparPor=Factura\nEstilo=1\nCampo1=Factura; Factura; 0; 60; ; ; 0; 0\n"
                             "[Seccion2]\nSaltoPagina=Verdadero\nCampo1=Item; Descripcion; 0; 70\n"));
  auto g = Imprimir(QStringLiteral("PiePorGrupo"), Datos(), 1);
  ASSERT_FALSE(g->Terminado()) << Textos().join(QStringLiteral(" | ")).toStdString();
  const QStringList paginas = Paginas(*g);
  ASSERT_EQ(paginas.size(), 2) << paginas.join(QStringLiteral("\n----\n")).toStdString();
  EXPECT_TRUE(paginas[0].contains(QStringLiteral("Fin de FV-1 - Arandela"))) << paginas[0].toStdString();
  EXPECT_FALSE(paginas[0].contains(QStringLiteral("FV-2"))) << paginas[0].toStdString();
}

TEST_F(FacturaTest, ResolutionLinesFollowTheTypeAndTheCashBox) {
  struct Caso {
    const char* nombre;
    QString tipo;
    int caja;
    QStringList lineas;  // empty: none printed
    QString mensaje;     // the message shown instead
  };
  const Caso casos[] = {
      {"tipo y caja", QStringLiteral("Z1"), 3,
       {QStringLiteral("Resol. Dian 4520 de 05/03/2021"), QStringLiteral("Del 1 al {ConsecutivoFin}"),
        QStringLiteral("*** Gracias por su Compra ***")},
       {}},
      // A type holding a quote finds its own resolution; a Null second line leaves no gap.
      {"tipo con comilla", QStringLiteral("Z'"), 3,
       {QStringLiteral("Resol. Dian 4521 de 06/03/2021"), QStringLiteral("*** Gracias por su Compra ***")}, {}},
      {"sin caja", QStringLiteral("Z1"), -1, {}, QStringLiteral("No se puede Imprimir Resolucion")},
      {"tipo sin resoluciones", QStringLiteral("Z2"), 3, {}, {}},
  };
  Reporte(QStringLiteral("Recibo"), kGeneral + QStringLiteral("NumeroDeSecciones=2\n") + kFuentes + kDocumento +
                                        QStringLiteral("ImprimirResolucion=Verdadero\n"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    dialogos().reset();
    SesionActual().CajaActiva = static_cast<std::int16_t>(c.caja);
    if (!c.mensaje.isEmpty()) dialogos().answer(ui::Answer::Ok, c.mensaje);
    auto rs = ed_.OpenRS(QStringLiteral("SELECT 'Doc' AS Documento, Item, %1 AS TipoDocumento FROM rpt_factura WHERE Id = 1")
                             .arg(QLatin1Char('\'') + QString(c.tipo).replace(QLatin1String("'"), QLatin1String("''")) +
                                  QLatin1Char('\'')));
    auto g = Imprimir(QStringLiteral("Recibo"), rs, 0);
    ASSERT_FALSE(g->Terminado());
    EXPECT_EQ(dialogos().prompts().size(), c.mensaje.isEmpty() ? 0 : 1) << Textos().join(QStringLiteral(" | ")).toStdString();
    QStringList impresas;
    double y = 0;
    for (const Texto& x : TextosVista(*g->Documento())) {
      if (!x.dato.startsWith(QLatin1String("Resol.")) && !x.dato.startsWith(QLatin1String("Del ")) &&
          !x.dato.startsWith(QLatin1String("***")))
        continue;
      impresas << x.dato;
      EXPECT_GT(x.y, y);  // one under the other
      y = x.y;
    }
    EXPECT_EQ(impresas, c.lineas);
  }
}

TEST_F(FacturaTest, SignatureLayoutsDrawTheirCaptionsNoteAndStamp) {
  struct Caso {
    int estilo;
    QStringList leyendas;
    bool sello;
  };
  const QString nota = QStringLiteral("Entregar en bodega 'B'");
  const Caso casos[] = {
      {0, {}, false},
      {1, {QStringLiteral("Firma y Sello"), QStringLiteral("Elaborado por:"), QStringLiteral("Aprobado por:"), QStringLiteral("C.C. o NIT.")}, false},
      {2, {QStringLiteral("Nota: ") + nota, QStringLiteral("Fecha:       "), QStringLiteral("Recibido por:")}, false},
      {3, {QStringLiteral("Observaciones: ") + nota, QStringLiteral("Firma y Sello"), QStringLiteral("Elaborado por:")}, true},
      {4, {QStringLiteral("Firma cliente:"), QStringLiteral("::: Gracias por su compra :::")}, true},
      {5, {}, false},
  };
  const QRegularExpression sello(QStringLiteral("^Impreso el \\d\\d/\\w{3}\\.?/\\d{4} a las \\d\\d:\\d\\d/\\d\\d .+$"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.estilo);
    Reporte(QStringLiteral("Firmas"),
            kGeneral + QStringLiteral("NumeroDeSecciones=2\nFechaImpresion=Verdadero\nHoraImpresion=Verdadero\nEstiloFirmas=%1\n").arg(c.estilo) +
                kFuentes + kDocumento);
    auto rs = ed_.OpenRS(QStringLiteral("SELECT 'Doc' AS Documento, Item, CONCAT('Entregar en bodega ''B''', CHAR(13), CHAR(10), "
                                        "'segunda; -- {X}') AS Nota FROM rpt_factura WHERE Id <= 2"));
    auto g = Imprimir(QStringLiteral("Firmas"), rs, 0);
    ASSERT_FALSE(g->Terminado());
    const QList<Texto> t = TextosVista(*g->Documento());
    QStringList todas;
    for (const Texto& x : t) todas << x.dato;
    for (const QString& l : c.leyendas) EXPECT_TRUE(todas.contains(l)) << l.toStdString() << " in " << todas.join(QStringLiteral(" | ")).toStdString();
    const bool conSello = std::any_of(t.begin(), t.end(), [&](const Texto& x) { return sello.match(x.dato).hasMatch(); });
    EXPECT_EQ(conSello, c.sello) << todas.join(QStringLiteral(" | ")).toStdString();
    for (const char* nunca : {"Firma y Sello", "Firma cliente:", "Recibido por:"})
      if (!c.leyendas.contains(QString::fromUtf8(nunca))) EXPECT_FALSE(todas.contains(QString::fromUtf8(nunca))) << nunca;
    if (c.estilo == 3) {
      // The signatures stand below the observations' box.
      EXPECT_GT(Buscar(t, QStringLiteral("Firma y Sello"))->y, Buscar(t, QStringLiteral("Observaciones: ") + nota)->y + 20 * kMm);
    }
  }
}

TEST_F(FacturaTest, SignatureBlockThatDoesNotFitStartsANewPageBelowItsTopMargin) {
  // 40 items leave room for the 25 mm block above the bottom margin; 47 do
  // not, though the last item still fits.
  Reporte(QStringLiteral("Largo"), kGeneral + QStringLiteral("NumeroDeSecciones=2\nEstiloFirmas=1\n") + kFuentes + kDocumento);
  for (const int n : {40, 47}) {
    SCOPED_TRACE(n);
    QStringList filas;
    for (int i = 0; i < n; ++i) filas << QStringLiteral("SELECT 'Doc' AS Documento, 'Linea %1' AS Item").arg(i);
    auto g = Imprimir(QStringLiteral("Largo"), ed_.OpenRS(filas.join(QStringLiteral(" UNION ALL "))), 0);
    ASSERT_FALSE(g->Terminado());
    const QList<Texto> t = TextosVista(*g->Documento());
    const Texto* firma = Buscar(t, QStringLiteral("Firma y Sello"));
    const Texto* ultima = Buscar(t, QStringLiteral("Linea %1").arg(n - 1));
    ASSERT_TRUE(firma && ultima);
    EXPECT_EQ(ultima->pagina, 1);
    if (n == 40) {
      EXPECT_EQ(firma->pagina, 1);
      EXPECT_GT(firma->y, ultima->y);
      continue;
    }
    EXPECT_EQ(firma->pagina, 2);
    EXPECT_GT(firma->y, 20 * kMm);  // the top margin, not the paper's edge
    EXPECT_LT(firma->y, 30 * kMm);
    // The page the block left keeps its footer.
    EXPECT_TRUE(DePagina(t, 1).contains(QStringLiteral("Pagina 1")));
  }
}

TEST_F(FacturaTest, LineLayoutBlocksHonourHidingBordersAndTheGroupMarker) {
  struct Caso {
    int bordes;
    bool oculto;
    bool punteada, doble;  // rules above and below each block
  };
  const Caso casos[] = {{0, false, false, false}, {1, false, false, true}, {3, false, true, true}, {3, true, true, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "Bordes " << c.bordes << (c.oculto ? " oculto" : ""));
    Reporte(QStringLiteral("Lineas"),
            kGeneral + QStringLiteral("NumeroDeSecciones=2\n") + kFuentes +
                QStringLiteral("[Seccion1]\nAgruparPor=Factura\nEstilo=1\nCampo1=Factura; Factura; 0; 60; ; ; 0; 0\n"
                               "Campo2=Cliente; ; 0; 0\nCampo3=Valor; ; 0; 0\n") +
                kOrdenS + QStringLiteral("SubTotal1=3; Total general; 1; 35; #,##0.00; 145; 0; F2; 10\n") +
                QStringLiteral("[Seccion2]\nBordes=%1\nStOculto=%2\nCampo1=Item; Item; 0; 90\nCampo2=Cliente; ; 0; 20\n"
                               "Campo3=Valor; Valor; 1; 35; #,##0.00; SUMA\nStEstilo=0\n")
                    .arg(c.bordes)
                    .arg(c.oculto ? QStringLiteral("Verdadero") : QStringLiteral("Falso")) +
                kOrdenS + QStringLiteral("SubTotal1=3; Total {MARCADOR}:; 1; 35; #,##0.00; 145; 0; F1; 10\n"));
    auto g = Imprimir(QStringLiteral("Lineas"), Datos(), 0);
    ASSERT_FALSE(g->Terminado());
    const QList<Texto> t = TextosVista(*g->Documento());
    QStringList todas;
    for (const Texto& x : t) todas << x.dato;
    // The title names the group being closed; hidden blocks print nothing
    // but still hand their sums up.
    EXPECT_EQ(todas.contains(QStringLiteral("Total FV-1:")), !c.oculto) << todas.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(todas.contains(QStringLiteral("Total FV-2:")), !c.oculto);
    EXPECT_EQ(todas.contains(QStringLiteral("1,000.00")), !c.oculto);
    const qsizetype general = todas.indexOf(QStringLiteral("Total general"));
    ASSERT_GE(general, 0);
    EXPECT_EQ(todas.value(general + 1), QStringLiteral("3,500.00"));
    const Texto* titulo = Buscar(t, QStringLiteral("Total FV-1:"));
    const Texto* valor = Buscar(t, QStringLiteral("1,000.00"));
    if (titulo && valor) EXPECT_EQ(titulo->y, valor->y);  // one row
    bool punteada = false, doble = false;
    auto filas = g->Documento()->RsObjetos->clone();
    for (int i = 0; i < filas->count(); ++i) {
      const auto& f = filas->fila(i);
      if (f.Tipo != QLatin1String("Line") || f.Y1 != f.Y2) continue;
      punteada |= f.DrawStyle == 1;
      doble |= f.DrawStyle == 7;
    }
    EXPECT_EQ(punteada, c.punteada);
    EXPECT_EQ(doble, c.doble);
  }
}

}  // namespace
}  // namespace zbt::test
