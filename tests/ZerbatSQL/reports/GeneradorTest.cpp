// The generator end to end on a scratch company: a grouped report of three
// sections and a form report, each from the caller's recordset, a table and
// a server view, to the preview's display list and to the PDF printer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

#include "ZbtReportes/salida/cDocumento.h"
#include "tests/support/QtPrinters.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/printing/Printer.h"
#include "platform/settings/IniFile.h"
#include "tests/ZerbatSQL/reports/ReporteEmpresa.h"
#include "tests/support/PalabrasPdf.h"
#include "tests/support/SesionEmpresa.h"

namespace zbt::test {
namespace {

// Short name for the support function that runs an outside program and gives back what it printed.
// The tests use it for pdfinfo, pdftoppm and python3.
const auto Ejecutar = EjecutarPrograma;

// Zones and clients in report order; the values a real sales list holds
// (quotes, the program's own markers, ";", "--", text over several lines).
struct Venta {
  // The amount is kept as text with its two decimals, so SetUp can put it into the INSERT as
  // written and Fmt can work out the printed form from the same string.
  QString zona, cliente, producto;
  int cantidad;
  QString valor, nota;
};
// Builds 3 zones x 3 clients x 8 products = 72 records, and each test calls it again to get its
// expected values. The order is fixed: Norte holds records 1 to 24, Sur 25 to 48 and Centro 49 to
// 72. Many tests rely on these counts (24 rows for a client or a zone, 72 pages, "Producto 72" as
// the last one), so a change to the lists or to the 8 changes those numbers too.
QList<Venta> Ventas() {
  QList<Venta> v;
  const QStringList zonas = {QStringLiteral("Norte"), QStringLiteral("Sur"), QStringLiteral("Centro")};
  const QStringList clientes = {QStringLiteral("O'Brien {X} [X]; -- Ltda"), QStringLiteral("Almacén Ñandú"),
                                QStringLiteral("Distribuidora \"La 14\"")};
  int n = 0;
  for (const QString& z : zonas)
    for (const QString& c : clientes)
      for (int p = 1; p <= 8; ++p) {
        // n runs on across zones and clients and matches the Id given in SetUp, while p starts
        // again at 1 for each client. The amount is n * 1000 + p, so record 1 has 1001.50 and
        // record 72 has 72008.50. As p stays below 1000, no two amounts are equal, which lets the
        // grouped test expect each one exactly once.
        ++n;
        v.append({z, c, QStringLiteral("Producto %1").arg(n), p, QStringLiteral("%1.50").arg(n * 1000 + p),
                  QStringLiteral("Entrega %1\r\nsegunda línea; -- {Cliente}").arg(n)});
      }
  return v;
}

// Works out the expected print of an amount without using the generator's own formatting. It
// depends on the sample amounts being positive and ending in ".50", as the decimals are put back
// as a fixed text.
QString Fmt(const QString& valor) {
  // "#,##0.00" of the stored amount.
  const double d = valor.toDouble();
  QString entero = QString::number(static_cast<qlonglong>(std::floor(d)));
  // Commas go in from the right, so an insertion does not move the places still to be visited. For
  // "72008" the only stop is i = 2, which gives "72,008"; the next i is -1 and ends the loop.
  for (int i = entero.size() - 3; i > 0; i -= 3) entero.insert(i, QLatin1Char(','));
  return entero + QStringLiteral(".50");
}

class GeneradorTest : public ReporteEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("rpt"); }

  void SetUp() override {
    ReporteEmpresa::SetUp();
    // A skip or a fatal failure in the base SetUp returns only from that function, so it has to be
    // asked for here before the tables are made.
    if (IsSkipped() || HasFatalFailure()) return;
    // The view comes after its table because it selects from it. It can still precede the rows,
    // since a view is read when it is queried.
    QStringList s = {QStringLiteral("CREATE TABLE rpt_ventas (Id INT PRIMARY KEY, Zona VARCHAR(40), Cliente VARCHAR(60), "
                                    "Producto VARCHAR(60), Cantidad INT, Valor DECIMAL(14,2), Nota TEXT)"),
                     QStringLiteral("CREATE VIEW vw_rpt_ventas AS SELECT * FROM rpt_ventas")};
    int id = 0;
    for (const Venta& v : Ventas()) {
      // Takes its text by value because replace() changes it in place. It doubles the single
      // quotes and adds the outer ones, so the client O'Brien goes in as 'O''Brien {X} [X]; --
      // Ltda'.
      auto q = [](QString t) { return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); };
      // The arg() calls are chained, so each later one also searches the text already put in.
      // Sample values must therefore not hold a "%" followed by a digit, or a later value would
      // land inside them.
      s << QStringLiteral("INSERT INTO rpt_ventas VALUES (%1, %2, %3, %4, %5, %6, %7)")
               .arg(++id)
               .arg(q(v.zona), q(v.cliente), q(v.producto))
               .arg(v.cantidad)
               .arg(v.valor, q(v.nota));
    }
    Preparar(s);
  }

 public:
  // Gives the caller's recordset in Id order, which is the order of Ventas(). The report tests
  // count on that order for their groups and pages.
  recordset::RecordsetPtr Datos() { return ed_.OpenRS(QStringLiteral("SELECT * FROM rpt_ventas ORDER BY Id")); }

  // Puts a definition together from a common head, the caller's keys and the caller's sections,
  // and returns what Reporte gives, which the tests use as the path of the INI file. The text in
  // general lands inside [General], so it may hold only keys of that section. The text in
  // secciones follows [Pie] and must open with its own "[Seccion1]" line, or its keys would fall
  // into the footer.
  QString Definicion(const QString& nombre, const QString& general, const QString& secciones) {
    const QString texto = QStringLiteral(
                              "[General]\nVersion=3.5\nTitulo=Ventas por zona\nPapel=1\nOrientacion=Vertical\n"
                              "Izq=15\nDer=15\nSup=20\nInf=20\nFuente=Arial\nTamaño=10\nVerPie=Verdadero\n"
                              "TipoInforme=1\n") +
                          general +
                          QStringLiteral("\n[Fuentes]\nFuente1=F1; Arial; Normal; TrueType\n"
                                         "Fuente2=F2; Arial; Bold; TrueType\n[Pie]\nFila1=Pagina {Pag}; 0\n") +
                          secciones;
    return Reporte(nombre, texto);
  }
  // Three nested levels: zone, then client, then one row per product. The third section has no
  // AgruparPor and is the detail. UCASE on the zone is why the tests look for "NORTE" where the
  // data has "Norte", and origen adds further keys to [General].
  QString Agrupado(const QString& nombre, const QString& origen) {
    return Definicion(nombre, QStringLiteral("NumeroDeSecciones=3\nOrdenarPor=Id\n") + origen,
                      QStringLiteral("[Seccion1]\nAgruparPor=Zona\nEncab=2\nIdxMarcador=1\n"
                                     "Campo1=Zona; Zona; 0; 60; UCASE; ; ; ; F2; 12\n"
                                     "[Seccion2]\nAgruparPor=Cliente\nCampo1=Cliente; Cliente; 0; 90\n"
                                     "[Seccion3]\nBordes=1\nCampo1=Producto; Producto; 0; 70\n"
                                     "Campo2=Cantidad; Cant; 1; 25; ; SUMA\nCampo3=Valor; Valor; 1; 35; #,##0.00\n"));
  }
  // One section that prints a record as labelled fields, one below another, with a page break for
  // each record. The second field's label, "Articulo", differs from its column, Producto, so a
  // test can tell which of the two was printed.
  QString Forma(const QString& nombre, const QString& origen) {
    return Definicion(nombre, QStringLiteral("NumeroDeSecciones=1\nOrdenarPor=Id\n") + origen,
                      QStringLiteral("[Seccion1]\nEstilo=1\nEtiquetas=3\nSaltoPagina=Verdadero\nMaxLineas=3\n"
                                     "Campo1=Cliente; Cliente; 0; 150; ; ; 0; 0\n"
                                     "Campo2=Producto; Articulo; 0; 120; UCASE; ; 0; 10\n"
                                     "Campo3=Nota; Nota; 0; 150; ; ; 0; 20\n"));
  }

};

// One place a report can take its data from: a name for the failure trace and the [General] keys
// that select it.
struct Origen {
  const char* nombre;
  const char* claves;
};
// The three sources hold the same 72 rows, so one set of expectations serves them all. The view is
// named in capitals although SetUp creates it in small letters. CampoCurrent stands here without
// CampoQuery, and the whole data set is still expected; the restriction test sets both keys and
// gets 24 rows.
const Origen kOrigenes[] = {
    {"recordset", "OrigenDatos=RS1\n"},
    {"tabla", "OrigenDatos=rpt_ventas\nCampoCurrent=Zona\n"},
    {"vista", "OrigenDatos=VW_RPT_VENTAS\nCampoCurrent=Zona\n"},
};

// Runs the same definition once per source to the display list and checks the texts found there
// against the sample data.
TEST_F(GeneradorTest, GroupedReportFromEachSourceShowsGroupsRowsAndFooters) {
  for (const Origen& o : kOrigenes) {
    SCOPED_TRACE(o.nombre);
    const QString ruta = Agrupado(QStringLiteral("Ventas"), QString::fromLatin1(o.claves));
    auto g = Imprimir(QStringLiteral("Ventas"), Datos(), 0);
    ASSERT_FALSE(g->Terminado()) << Textos().join(QStringLiteral(" | ")).toStdString();
    const QList<Texto> t = TextosVista(*g->Documento());
    QStringList grupos;
    for (const Texto& x : t)
      if (x.dato == QLatin1String("NORTE") || x.dato == QLatin1String("SUR") || x.dato == QLatin1String("CENTRO"))
        grupos << x.dato;
    // Comparing the list, and not a count, checks two things at once: the zones come in data
    // order, and each zone's name is printed once even though the report runs over several pages.
    EXPECT_EQ(grupos, (QStringList{QStringLiteral("NORTE"), QStringLiteral("SUR"), QStringLiteral("CENTRO")}));
    // Counts the texts equal to dato over all pages. The comparison is for the whole text, so
    // "Pagina 1" is not found again in "Pagina 10".
    const auto cuenta = [&](const QString& dato) {
      return std::count_if(t.begin(), t.end(), [&](const Texto& x) { return x.dato == dato; });
    };
    // One client line per client within each zone, and every row's amount formatted.
    EXPECT_EQ(cuenta(QStringLiteral("O'Brien {X} [X]; -- Ltda")), 3);
    EXPECT_EQ(cuenta(QStringLiteral("Distribuidora \"La 14\"")), 3);
    for (const Venta& v : Ventas()) EXPECT_EQ(cuenta(Fmt(v.valor)), 1) << v.valor.toStdString();
    const int paginas = g->Documento()->getPaginas().Count();
    // With a single page, the footer check below and the restart of the row positions would prove
    // little.
    EXPECT_GE(paginas, 2);
    for (int p = 1; p <= paginas; ++p) EXPECT_EQ(cuenta(QStringLiteral("Pagina %1").arg(p)), 1) << p;
    // Rows go down the page: each product below the one before on its page.
    const Texto* anterior = nullptr;
    // The pointer to the previous product stays valid because t is const and never grows. Heights
    // are compared only within a page, as the first product of a new page starts again near the
    // top.
    for (const Texto& x : t) {
      if (!x.dato.startsWith(QLatin1String("Producto "))) continue;
      if (anterior && anterior->pagina == x.pagina) EXPECT_GT(x.y, anterior->y) << x.dato.toStdString();
      anterior = &x;
    }
    // The bookmark of each zone, and the column list written back.
    EXPECT_EQ(g->Documento()->getMarcadores().Count(), 3);
    // The run writes the columns of its data into the INI file, numbered from 0: Fields(0) is Id
    // and Fields(1) is Zona. Other tests read Fields(0) to see that a run wrote nothing back.
    EXPECT_EQ(settings::LeerINI(ruta, QStringLiteral("OrigenDatos"), QStringLiteral("Fields(1)")), QStringLiteral("Zona; 200"));
  }
}

// Each record takes a page of its own, so the page number is also the record's number. That makes
// 72 pages, and the checks can go straight to the page of one record.
TEST_F(GeneradorTest, FormReportFromEachSourcePrintsLabelledFieldsOneRecordAPage) {
  for (const Origen& o : kOrigenes) {
    SCOPED_TRACE(o.nombre);
    Forma(QStringLiteral("Ficha"), QString::fromLatin1(o.claves));
    auto g = Imprimir(QStringLiteral("Ficha"), Datos(), 0);
    ASSERT_FALSE(g->Terminado());
    const QList<Texto> t = TextosVista(*g->Documento());
    const int n = static_cast<int>(Ventas().size());
    EXPECT_EQ(g->Documento()->getPaginas().Count(), n);
    const auto en = [&](int pagina, const QString& dato) {
      return std::find_if(t.begin(), t.end(), [&](const Texto& x) { return x.pagina == pagina && x.dato == dato; }) != t.end();
    };
    // Index 4 is the fifth record, printed on page 5: zone Norte, the client O'Brien and "Producto
    // 5", which the UCASE format turns into "PRODUCTO 5".
    const Venta v = Ventas().at(4);
    EXPECT_TRUE(en(5, QStringLiteral("Cliente: ") + v.cliente));
    EXPECT_TRUE(en(5, QStringLiteral("Articulo: PRODUCTO 5")));
    // A note over two lines prints both, the second below the first.
    EXPECT_TRUE(en(5, QStringLiteral("Nota: Entrega 5")));
    // The note's "{Cliente}" is data and not part of the definition, so it must print as it stands
    // and not turn into the client's name.
    EXPECT_TRUE(en(5, QStringLiteral("segunda línea; -- {Cliente}")));
  }
}

// Runs each definition twice over the same data, with output 0 for the display list and 1 for the
// printer, then uses the list as the expected content of the PDF.
TEST_F(GeneradorTest, PrintedPdfHasThePreviewsPagesAndWordsInPlace) {
  struct Caso {
    const char* nombre;
    // The fixture comes in as an argument because the table is built apart from any object. Each
    // TEST_F is a class derived from GeneradorTest, and C++ does not let it reach protected
    // members through a GeneradorTest&, so Agrupado and Forma have to be public.
    std::function<QString(GeneradorTest&)> definir;
  };
  const Caso casos[] = {
      {"Ventas", [](GeneradorTest& t) { return t.Agrupado(QStringLiteral("Ventas"), QStringLiteral("OrigenDatos=RS1\n")); }},
      {"Ficha", [](GeneradorTest& t) { return t.Forma(QStringLiteral("Ficha"), QStringLiteral("OrigenDatos=rpt_ventas\nCampoCurrent=Zona\n")); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.definir(*this);
    auto vista = Imprimir(QString::fromLatin1(c.nombre), Datos(), 0);
    auto impreso = Imprimir(QString::fromLatin1(c.nombre), Datos(), 1);
    ASSERT_FALSE(impreso->Terminado());
    // Only the Qt printer can tell which file it wrote, so the cast also checks that the job ran
    // on that printer.
    auto* pdf = dynamic_cast<printing::QtPrinter*>(impreso->ImpresoraJob().get());
    ASSERT_TRUE(pdf);
    const QString archivo = pdf->lastOutputFile();
    ASSERT_TRUE(QFile::exists(archivo)) << archivo.toStdString();
    // "PDFCreator" writes into the program folder's "PDF".
    EXPECT_EQ(QFileInfo(archivo).absolutePath(), carpeta_.filePath(QStringLiteral("PDF")));
    const int paginas = vista->Documento()->getPaginas().Count();
    const QString info = Ejecutar(QStringLiteral("pdfinfo"), {archivo});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(paginas)))) << info.toStdString();
    // An A4 page is about 595 x 842 points. The pattern accepts 841 or 842 with decimals, so
    // rounding of the height does not matter.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))))
        << info.toStdString();
    const QList<PalabraPdf> palabras = PalabrasPdf(archivo, carpeta_.filePath(QStringLiteral("texto.html")));
    int comprobadas = 0;
    // The PDF is read back as single words, so only the first word of each text is looked for, on
    // the same page. The display list is in twips and the PDF in points, 20 twips to a point: a
    // text at x = 5670 is expected at 283.5. The tolerance is 1.5 points across and 3 down.
    for (const Texto& x : TextosVista(*vista->Documento())) {
      const QString primera = x.dato.section(QLatin1Char(' '), 0, 0);
      if (primera.isEmpty()) continue;
      const bool hallada = std::any_of(palabras.begin(), palabras.end(), [&](const PalabraPdf& p) {
        return p.pagina == x.pagina && p.texto == primera && std::abs(p.x - x.x / 20) < 1.5 && std::abs(p.y - x.y / 20) < 3;
      });
      EXPECT_TRUE(hallada) << x.dato.toStdString() << " on page " << x.pagina;
      ++comprobadas;
    }
    // Without this floor, an empty display list would pass, since the loop above would have
    // nothing to compare.
    EXPECT_GT(comprobadas, 70);
    // A help for looking at the result by eye. When the variable names a folder, page 1 of each
    // report is saved there as Ventas.png or Ficha.png; it checks nothing.
    if (qEnvironmentVariableIsSet("ZBT_GUARDAR_PAGINAS"))
      Ejecutar(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"), archivo,
                qEnvironmentVariable("ZBT_GUARDAR_PAGINAS") + QLatin1Char('/') + QString::fromLatin1(c.nombre)});
  }
}

TEST_F(GeneradorTest, RestrictionToTheCallersRecordTakesItsValueAsWritten) {
  // The caller stands on a client whose name holds quotes and the program's
  // markers: the report shows that client's rows only, from its recordset
  // and from a table.
  const Origen origenes[] = {{"recordset", "OrigenDatos=RS1\nCampoCurrent=Cliente\nCampoQuery=Cliente\n"},
                             {"tabla", "OrigenDatos=rpt_ventas\nCampoCurrent=Cliente\nCampoQuery=Cliente\n"}};
  for (const Origen& o : origenes) {
    SCOPED_TRACE(o.nombre);
    Agrupado(QStringLiteral("Ventas"), QString::fromLatin1(o.claves));
    auto g = Imprimir(QStringLiteral("Ventas"), Datos(), 0);
    ASSERT_FALSE(g->Terminado()) << Textos().join(QStringLiteral(" | ")).toStdString();
    // One client has 8 products in each of the 3 zones, so 24 of the 72 rows are left. A value cut
    // or changed at its quote or its markers would not match them.
    EXPECT_EQ(g->DatosReporte()->recordCount(), 24);
    const QList<Texto> t = TextosVista(*g->Documento());
    EXPECT_FALSE(std::any_of(t.begin(), t.end(), [](const Texto& x) { return x.dato == QStringLiteral("Almacén Ñandú"); }));
  }
}

// Covers a filter that leaves no rows, a run with neither source nor recordset, and a run stopped
// by its handler. In each one the run must count as ended and the INI file must stay without its
// column list.
TEST_F(GeneradorTest, RunsThatEndEarlyTellWhyAndWriteNothingBack) {
  struct Caso {
    const char* nombre;
    QString claves;
    QString mensaje;
    bool cancelar;
  };
  const Caso casos[] = {
      {"vacio", QStringLiteral("OrigenDatos=RS1\nFiltro=Zona = 'Oeste'\n"), QStringLiteral("No hay registros para mostrar"), false},
      {"sin datos", QStringLiteral("OrigenDatos=\n"), QStringLiteral("Este reporte requiere un DataSet Activo"), false},
      {"cancelado", QStringLiteral("OrigenDatos=RS1\n"), {}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    dialogos().reset();
    const QString ruta = Agrupado(QStringLiteral("Ventas"), c.claves);
    // The printer is made here and not through Imprimir because the handler has to be connected
    // before GenRpt starts.
    auto g = std::make_unique<ZbtImpresora>(SesionActual(), host_);
    recordset::RecordsetPtr rs = QString::fromLatin1(c.nombre) == QLatin1String("sin datos") ? nullptr : Datos();
    int registros = 0;
    // The comparison is made before the assignment, so cancel is set to false for the first nine
    // calls and to true on the tenth, when part of the report is already laid out.
    if (c.cancelar)
      QObject::connect(g.get(), &ZbtImpresora::AntesDeEnviarDato, [&](bool& cancel) { cancel = ++registros == 10; });
    // The cancelled run has an empty message and so gets no answer prepared.
    if (!c.mensaje.isEmpty()) dialogos().answer(ui::Answer::Ok, c.mensaje);
    g->GenRpt(QStringLiteral("Ventas"), rs);
    EXPECT_TRUE(g->Terminado());
    EXPECT_EQ(settings::LeerINI(ruta, QStringLiteral("OrigenDatos"), QStringLiteral("Fields(0)")), QString());
    if (c.cancelar) {
      const QList<Texto> t = TextosVista(*g->Documento());
      // The report was cut on its way, so no page may carry the footer, whose text begins with
      // "Pagina".
      EXPECT_FALSE(std::any_of(t.begin(), t.end(), [](const Texto& x) { return x.dato.startsWith(QLatin1String("Pagina")); }));
    }
  }
}

// Goes beyond the three levels of the grouped report. Sections 1 to 3 group by a column each, 4 to
// 6 group by Producto, and 7 has no group and is the detail row.
TEST_F(GeneradorTest, ReportOfSevenSectionsRunsWithoutErrors) {
  QString secciones;
  const QStringList columnas = {QStringLiteral("Zona"), QStringLiteral("Cliente"), QStringLiteral("Cantidad")};
  for (int i = 1; i <= 7; ++i) {
    secciones += QStringLiteral("[Seccion%1]\n").arg(i);
    if (i <= 3) secciones += QStringLiteral("AgruparPor=%1\n").arg(columnas[i - 1]);
    else if (i < 7) secciones += QStringLiteral("AgruparPor=Producto\n");
    secciones += QStringLiteral("Campo1=Producto; Producto; 0; 60\n");
  }
  Definicion(QStringLiteral("Siete"), QStringLiteral("NumeroDeSecciones=7\nOrigenDatos=RS1\n"), secciones);
  auto g = Imprimir(QStringLiteral("Siete"), Datos(), 0);
  EXPECT_FALSE(g->Terminado());
  EXPECT_TRUE(dialogos().prompts().isEmpty()) << Textos().join(QStringLiteral(" | ")).toStdString();
}

// Tries a step up, a subfolder and a step up with a backslash. Definitions live in "Reportes", so
// "../Ventas" would lead to Ventas.ini in the company folder itself; the last check makes sure the
// run did not create one there, as it does for an unknown plain name.
TEST_F(GeneradorTest, DefinitionNamesOutsideTheReportFolderAreRefused) {
  for (const QString& nombre : {QStringLiteral("../Ventas"), QStringLiteral("sub/Ventas"), QStringLiteral("..\\Ventas")}) {
    SCOPED_TRACE(nombre.toStdString());
    dialogos().reset();
    dialogos().answer(ui::Answer::Ok, QStringLiteral("52"));
    auto g = Imprimir(nombre, Datos(), 0);
    EXPECT_TRUE(g->Terminado());
    EXPECT_FALSE(QFile::exists(carpeta_.filePath(QStringLiteral("Ventas.ini"))));
  }
}

TEST_F(GeneradorTest, MissingDefinitionGetsAStartingOneAndPrintsNothing) {
  dialogos().answer(ui::Answer::Ok, QStringLiteral("No se encontro el Archivo de Reporte"));
  auto g = Imprimir(QStringLiteral("Nuevo"), Datos(), 0);
  EXPECT_TRUE(g->Terminado());
  const QString ruta = carpeta_.filePath(QStringLiteral("Reportes/Nuevo.ini"));
  // The starting definition is built from the caller's recordset. Columns count from 0, so the
  // third field stands for column 2, Cliente, and Fields(5) below is Valor. The title is the name
  // that was asked for.
  EXPECT_EQ(settings::LeerINI(ruta, QStringLiteral("Seccion1"), QStringLiteral("Campo3")), QStringLiteral("2; Cliente; 1;  30"));
  EXPECT_EQ(settings::LeerINI(ruta, QStringLiteral("OrigenDatos1"), QStringLiteral("Fields(5)")), QStringLiteral("Valor; 131"));
  EXPECT_EQ(settings::LeerINI(ruta, QStringLiteral("General"), QStringLiteral("Titulo")), QStringLiteral("Nuevo"));
}

// The last argument of GenRpt asks for the workbook. The file's path and the consent to open it
// are prepared beforehand because the run asks for both through dialogs.
TEST_F(GeneradorTest, WorkbookExportWritesTheFilteredDataSetAndPrintsNothing) {
  const QString ruta = Agrupado(QStringLiteral("Ventas"), QStringLiteral("OrigenDatos=rpt_ventas\nCampoCurrent=Zona\nFiltro=Zona = 'Sur'\n"));
  const QString libro = carpeta_.filePath(QStringLiteral("ventas.xlsx"));
  dialogos().savePath(libro).openWith(true);
  auto g = std::make_unique<ZbtImpresora>(SesionActual(), host_);
  g->GenRpt(QStringLiteral("Ventas"), Datos(), false, 0, nullptr, nullptr, 0, {}, QStringLiteral("Reportes"), true);
  EXPECT_TRUE(g->Terminado());
  EXPECT_EQ(g->Documento()->getPaginas().Count(), 1);  // the empty first page only: nothing was laid out
  EXPECT_EQ(settings::LeerINI(ruta, QStringLiteral("OrigenDatos"), QStringLiteral("Fields(0)")), QString());
  // Reads the workbook with another library, so the writer is not checked against itself. Line
  // ends inside a cell are shown as the letters "\r" and "\n", which keeps each record on one line
  // of output for the split below.
  const QString leido = Ejecutar(QStringLiteral("/usr/bin/python3"),
                                 {QStringLiteral("-c"),
                                  QStringLiteral("import openpyxl,sys\n"
                                                 "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                                 "def t(v): return str(v).replace('_x000D_', '\\r').replace('\\r', '\\\\r').replace('\\n', '\\\\n')\n"
                                                 "for r in ws.iter_rows(values_only=True): print('|'.join(t(v) for v in r))"),
                                  libro});
  QStringList esperado = {QStringLiteral("Id|Zona|Cliente|Producto|Cantidad|Valor|Nota")};
  int id = 0;
  for (const Venta& v : Ventas()) {
    // Counts before the zone is tested, so the numbers stay those of the table: the rows expected
    // are Ids 25 to 48.
    ++id;
    if (v.zona != QLatin1String("Sur")) continue;
    // The amount goes through a double because its cell holds a number, and Python prints it
    // without the closing zero: record 25 is 25001.5, not 25001.50.
    esperado << QStringLiteral("%1|%2|%3|%4|%5|%6|%7").arg(id).arg(v.zona, v.cliente, v.producto).arg(v.cantidad).arg(v.valor.toDouble())
                    .arg(QString(v.nota).replace(QLatin1String("\r"), QLatin1String("\\r")).replace(QLatin1String("\n"), QLatin1String("\\n")));
  }
  // The writer keeps a carriage return inside a cell as the workbook's escape "_x000D_".
  EXPECT_EQ(leido.trimmed().split(QLatin1Char('\n')), esperado) << leido.toStdString();
}

TEST_F(GeneradorTest, ConfigurationModeShowsEachSetUpStepInOrder) {
  Agrupado(QStringLiteral("Ventas"), QStringLiteral("OrigenDatos=RS1\n"));
  // The flag belongs to the whole program and not to this run, so it is turned off again before
  // the checks; left on, later tests would meet these prompts. The 21 answers match the 21 texts
  // expected, so a step added or taken away changes both.
  Programa().ModoConfiguracion = true;
  for (int i = 0; i < 21; ++i) dialogos().answer(ui::Answer::Ok);
  auto g = Imprimir(QStringLiteral("Ventas"), Datos(), 0);
  Programa().ModoConfiguracion = false;
  EXPECT_FALSE(g->Terminado());
  // The texts are compared letter by letter, with their spelling as it stands. The group indexes
  // count columns from 0: 1 is Zona, 2 is Cliente, and -1 marks the section without a group.
  const QStringList esperados = {
      QStringLiteral("Iniciando Metodo GenRpt:  Linea 959"), QStringLiteral("Configurar Centro Costos"),
      QStringLiteral("Configurar Centro Costos R"), QStringLiteral("RutaApp: ") + carpeta_.path(),
      QStringLiteral("Iniciando Componente"), QStringLiteral("Reseteando Componente"),
      QStringLiteral("Cargando Valriables de Empresas"), QStringLiteral("Cargango Logo"), QStringLiteral("Creando NuevoRpt"),
      QStringLiteral("Numero de Sesiones: 3"), QStringLiteral("Cargando logo "), QStringLiteral("Logo cargado"),
      QStringLiteral("Origen de daots: RS1"), QStringLiteral("Versión del Reporte: 3.5\r\nHay 72 Registros para imprimir"),
      QStringLiteral("Cargando clase ZbtAdoDB354.ZbtFuente"), QStringLiteral("IndexCampoGrp para [SECCION1] 1"),
      QStringLiteral("IndexCampoGrp para [SECCION2] 2"), QStringLiteral("IndexCampoGrp para [SECCION3] -1"),
      QStringLiteral("Configurar papel"), QStringLiteral("Preparar Salida"), QStringLiteral("Iniciando ciclo...")};
  EXPECT_EQ(Textos(), esperados);
}

TEST_F(GeneradorTest, FailuresAreToldTwiceThenTheUserMaySilenceTheRest) {
  // A sort and a filter on columns the data lacks, and a key column beyond
  // the last one read at every group change.
  Definicion(QStringLiteral("Errores"),
             QStringLiteral("NumeroDeSecciones=2\nOrigenDatos=RS1\nOrdenarPor=NoExiste\nFiltro=Zona = @NoExiste\nIdxLlave=200\n"),
             QStringLiteral("[Seccion1]\nAgruparPor=Zona\nCampo1=Zona; Zona; 0; 60\n[Seccion2]\nCampo1=Producto; Producto; 0; 60\n"));
  // The first two failures take a plain Ok. The third prompt also asks whether to leave out the
  // rest, and Yes must hold for the remainder of the run: the key column is read again at later
  // zones, yet the total stays at three prompts.
  dialogos().answer(ui::Answer::Ok).answer(ui::Answer::Ok).answer(ui::Answer::Yes, QStringLiteral("¿Desea omitir todos los Errores?"));
  auto g = Imprimir(QStringLiteral("Errores"), Datos(), 0);
  EXPECT_FALSE(g->Terminado());
  ASSERT_EQ(dialogos().prompts().size(), 3);
  EXPECT_EQ(dialogos().prompts()[2].title, QStringLiteral("Generador de Reportes"));
  EXPECT_TRUE(dialogos().prompts()[2].text.startsWith(QStringLiteral("Ocurrió el Error ")));
  // The run went on: every record printed in its section.
  const QList<Texto> t = TextosVista(*g->Documento());
  // "Producto 72" belongs to the last record, in zone Centro, so the run reached the end and the
  // filter that failed held no rows back.
  EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const Texto& x) { return x.dato == QLatin1String("Producto 72"); }));
}

TEST_F(GeneradorTest, TextDrawnFromARunsHandlerKeepsItsLineLimitsAndCorner) {
  // A run's handler draws a long text with both text printers, the page
  // number and the print date.
  Definicion(QStringLiteral("Ventas"), QStringLiteral("NumeroDeSecciones=1\nOrigenDatos=RS1\nFechaImpresion=Verdadero\n"),
             QStringLiteral("[Seccion1]\nCampo1=Producto; Producto; 0; 60\n"));
  const QString largo = QStringLiteral("O'Brien {X} [X]; -- una nota larga que no cabe en una sola linea de la caja "
                                       "y sigue, y sigue, y sigue hasta ocupar varias lineas");
  struct Caso {
    const char* nombre;
    bool color;
    int maxLineas;
    int piezas;
  };
  // The two printers read the limit differently: with 2, the plain one gives three lines and the
  // colour one two. With 0 both give a single line. The text is far longer than three lines of
  // this box, so it is the limit that ends it.
  const Caso casos[] = {{"sin color, 2", false, 2, 3}, {"color, 2", true, 2, 2}, {"color, 0", true, 0, 1}, {"sin color, 0", false, 0, 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto g = std::make_unique<ZbtImpresora>(SesionActual(), host_);
    bool primero = true;
    QObject::connect(g.get(), &ZbtImpresora::AntesDeEnviarDato, [&](bool&) {
      // The signal comes again for later data. exchange gives back the old value and leaves false,
      // so only the first call draws.
      if (!std::exchange(primero, false)) return;
      if (c.color) {
        g->ImprimirParrafoColor(5670, 12000, largo, 0, 1701, c.maxLineas, 1, QStringLiteral("F2"), 9, Qt::red);
      } else {
        g->ImprimirParrafo(5670, 12000, largo, 0, 1701, c.maxLineas, 1, QStringLiteral("F2"), 9);
      }
      g->EnumerarPag(7);
      g->ImprimirFecha(7);
    });
    g->GenRpt(QStringLiteral("Ventas"), Datos(), false, 0, nullptr, nullptr, 1);
    ASSERT_FALSE(g->Terminado());
    auto* pdf = dynamic_cast<printing::QtPrinter*>(g->ImpresoraJob().get());
    ASSERT_TRUE(pdf);
    const QList<PalabraPdf> palabras = PalabrasPdf(pdf->lastOutputFile(), carpeta_.filePath(QStringLiteral("mano.html")));
    // Pieces of the text, one under the other at the box's inset.
    QList<double> filas;
    // Counts lines by their starts: a word whose left edge is at the inset, (5670 + 56.7) / 20 =
    // 286.3 points, begins a line, and words at the same height count once.
    for (const PalabraPdf& p : palabras)
      if (p.pagina == 1 && std::abs(p.x - (5670 + 56.7) / 20) < 1.5 && !filas.contains(p.y)) filas << p.y;
    EXPECT_EQ(filas.size(), c.piezas);
    // Page number and date at the page's top right, 2835 twips from its edge.
    const auto enEsquina = [&](const char* palabra) {
      // The page is 595.3 points wide and 2835 twips are 141.75 points, so both words must start
      // near x = 453.55.
      return std::any_of(palabras.begin(), palabras.end(), [&](const PalabraPdf& p) {
        return p.pagina == 1 && p.texto == QLatin1String(palabra) && std::abs(p.x - (595.3 - 2835.0 / 20)) < 1.5;
      });
    };
    EXPECT_TRUE(enEsquina("Pag."));
    EXPECT_TRUE(enEsquina("Fecha"));
  }
}

// A description wider than its box prints its words whole, one line under
// another, and every letter of it: "VINILO BLANCO TIPO 1 GALON PINTUCO
// VIN-GAL" in a box that holds about fourteen characters, four lines allowed.
TEST_F(GeneradorTest, AParagraphBreaksBetweenWordsAndLosesNoLetter) {
  Definicion(QStringLiteral("Ventas"), QStringLiteral("NumeroDeSecciones=1\nOrigenDatos=RS1\n"),
             QStringLiteral("[Seccion1]\nCampo1=Producto; Producto; 0; 60\n"));
  const QString texto = QStringLiteral("VINILO BLANCO TIPO 1 GALON PINTUCO VIN-GAL");
  auto g = std::make_unique<ZbtImpresora>(SesionActual(), host_);
  bool primero = true;
  QObject::connect(g.get(), &ZbtImpresora::AntesDeEnviarDato, [&](bool&) {
    // The limit of 3 lets this printer use four lines, as the case above with 2 gives three. At
    // about fourteen characters a line the text needs them: "VINILO BLANCO", "TIPO 1 GALON",
    // "PINTUCO" and "VIN-GAL".
    if (std::exchange(primero, false)) g->ImprimirParrafo(5670, 12000, texto, 0, 1701, 3, 1, QStringLiteral("F1"), 9);
  });
  g->GenRpt(QStringLiteral("Ventas"), Datos(), false, 0, nullptr, nullptr, 1);
  auto* pdf = dynamic_cast<printing::QtPrinter*>(g->ImpresoraJob().get());
  ASSERT_TRUE(pdf);
  QStringList impresas;
  // Keeps the words inside the drawn box, about 282.5 to 368.5 points across and 595 to 680 down,
  // so the report's own rows do not mix in. Joined by blanks they must give the text again, which
  // fails on a word cut in two as well as on a lost letter.
  for (const PalabraPdf& p : PalabrasPdf(pdf->lastOutputFile(), carpeta_.filePath(QStringLiteral("palabras.html"))))
    if (p.pagina == 1 && p.x > 5670 / 20.0 - 1 && p.x < (5670 + 1701) / 20.0 && p.y > 12000 / 20.0 - 5 && p.y < 12000 / 20.0 + 80)
      impresas << p.texto;
  EXPECT_EQ(impresas.join(u' '), texto) << "each word whole, none cut, none lost";
}

}  // namespace
}  // namespace zbt::test
