// report_gen: pages per second of a grouped report of 10,000 records in three
// sections printed to the PDF printer, and of LibreOffice converting the same
// rows from a CSV file to PDF in the same run (when soffice is installed).
// With a server (scripts/bench.sh names it): the time of a report whose field
// sums its group ("SUBTOTALGRP") over 10,000 and 20,000 records of one group,
// which must grow about linearly, and of 10,000 records with two "=" formula
// fields beside the mariadb client sending the same SELECTs.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "ZbtReportes/salida/cDocumento.h"
#include "bench/support/DialogosBench.h"
#include "bench/support/ServidorBench.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "platform/recordset/AdoTypes.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/printing/Printer.h"
#include "tests/ZerbatSQL/reports/Apoyo.h"

namespace {

// The printed labels spell out "10,000 records" and "20,000 SELECTs" as fixed text, so a change of
// this number must be carried into them.
constexpr int kRegistros = 10000;

// Takes the page count from the "Pages:" line that pdfinfo prints. When nothing matches, as when
// the PDF cannot be read, the result is 0, which main turns into exit code 1 for our own report.
int paginasPdf(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  p.waitForFinished(60000);
  const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Replaces what the file held. It is opened without text mode, so the \r\n of the report
// definitions goes out as written, and it is closed on return, so another process can read it
// whole.
void escribir(const QString& ruta, const QString& texto) {
  QFile f(ruta);
  f.open(QIODevice::WriteOnly);
  f.write(texto.toUtf8());
}


// n sales of Zona, Cliente, Producto, Cantidad, Valor, porZona records a zone,
// and the same rows as CSV.
zbt::recordset::RecordsetPtr Ventas(int n, int porZona, QString* csv) {
  auto rs = zbt::recordset::Recordset::create();
  // The order of the fields fixes their indexes: 0 to 2 for the texts, 3 for Cantidad, 4 for
  // Valor. The loop below and the SELECTs built in Formulas rely on them.
  for (const char* campo : {"Zona", "Cliente", "Producto"}) rs->appendField(QString::fromLatin1(campo), zbt::recordset::adVarChar, 60);
  rs->appendField(QStringLiteral("Cantidad"), zbt::recordset::adInteger);
  rs->appendField(QStringLiteral("Valor"), zbt::recordset::adDouble);
  rs->open();
  if (csv) *csv = QStringLiteral("Zona,Cliente,Producto,Cantidad,Valor\n");
  for (int i = 1; i <= n; ++i) {
    // Integer division keeps each zone in consecutive records: with 2000 a zone, record 2000 is in
    // Zona 1 and record 2001 in Zona 2. With 20000 a zone, up to 20,000 records fall into a single
    // group.
    const QString zona = QStringLiteral("Zona %1").arg((i - 1) / porZona + 1);
    // A client has 50 records. As 2000 and 20000 are multiples of 50, no client is split between
    // two zones.
    const QString cliente = QStringLiteral("Cliente %1").arg((i - 1) / 50 + 1);
    // Record 1 gives "Zona 1,Cliente 1,Producto 1,2,37.25". The point before the 25 is fixed text,
    // so Valor is i * 37 plus a quarter.
    const QString fila = QStringLiteral("%1,%2,Producto %3,%4,%5.25").arg(zona, cliente).arg(i).arg(i % 9 + 1).arg(i * 37);
    rs->addNew();
    // The recordset is filled from the CSV line itself, so both programs print the same values. No
    // value may hold a comma, or the five parts would shift.
    const QStringList v = fila.split(QLatin1Char(','));
    for (int c = 0; c < 5; ++c) rs->setValue(c, v[c]);
    rs->update();
    if (csv) *csv += fila + QLatin1Char('\n');
  }
  rs->moveFirst();
  return rs;
}

// Seconds a report takes printed to the PDF printer.
double Segundos(Sesion& sesion, zbt::test::AnfitrionPrueba& anfitrion, const QString& reporte,
                const zbt::recordset::RecordsetPtr& rs) {
  // A new generator for each run, built before the clock starts, so only GenRpt is timed.
  ZbtImpresora generador(sesion, anfitrion);
  QElapsedTimer reloj;
  reloj.start();
  generador.GenRpt(reporte, rs, false, 0, nullptr, nullptr, 1);
  return reloj.elapsed() / 1000.0;
}

// The formula figures; false when there is no server to compute them.
bool Formulas(const QTemporaryDir& carpeta, zbt::test::AnfitrionPrueba& anfitrion) {
  zbt::ado::ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  // No statements are passed to set up tables: the formulas only do arithmetic on values of the
  // record.
  if (!zbt::bench::Preparar(ed, cn, QStringLiteral("zbt_bench_report_gen"), {})) return false;
  Sesion sesion(&ed);
  // The common text ends inside [Seccion1] after Campo1, so each report only has to append its
  // Campo2 and Campo3 lines. Anything added to it must keep that section last.
  const QString comun = QStringLiteral(
      "[General]\r\nVersion=3.5\r\nTitulo=Formulas\r\nIzq=15\r\nDer=15\r\nSup=20\r\nInf=20\r\nVerPie=Falso\r\n"
      "TipoInforme=1\r\nNumeroDeSecciones=1\r\nOrigenDatos=RS1\r\n[Fuentes]\r\nFuente1=F1; Arial; Normal; TrueType\r\n"
      "[Seccion1]\r\nEncab=2\r\nCampo1=Producto; Producto; 0; 60\r\n");
  escribir(carpeta.filePath(QStringLiteral("Reportes/Grupo.ini")),
           comun + QStringLiteral("Campo2={FORMULA}; Zona; 1; 40; #,##0.00; ; ; ; F1; 10; SUBTOTALGRP, Valor, Zona\r\n"));
  Segundos(sesion, anfitrion, QStringLiteral("Grupo"), Ventas(1000, 20000, nullptr));  // the printer and fonts warmed up
  // The recordset is an argument, built before Segundos starts its clock, so filling it does not
  // count. One zone of 20000 puts every record into the same group in both runs.
  const double s10 = Segundos(sesion, anfitrion, QStringLiteral("Grupo"), Ventas(10000, 20000, nullptr));
  const double s20 = Segundos(sesion, anfitrion, QStringLiteral("Grupo"), Ventas(20000, 20000, nullptr));
  std::printf("SUBTOTALGRP 10,000 records in one group: %.2f s\n", s10);
  std::printf("SUBTOTALGRP 20,000 records in one group: %.2f s\n", s20);
  // Twice the records should take about twice the time; summing the group again for each record
  // would bring the ratio near 4. The limit is only printed: it does not change the result of the
  // function or the exit code.
  std::printf("SUBTOTALGRP ratio 20,000 / 10,000: %.2f (at most 2.2)\n", s20 / s10);

  // These two formulas are written again as SELECTs for the client below; a change in one place
  // must be made in the other or the two times no longer compare the same work.
  escribir(carpeta.filePath(QStringLiteral("Reportes/Calculo.ini")),
           comun + QStringLiteral("Campo2={FORMULA}; Doble; 1; 30; 0.00; ; ; ; F1; 10; = {Cantidad} * 2\r\n"
                                  "Campo3={FORMULA}; Neto; 1; 30; 0.00; ; ; ; F1; 10; = ROUND({Valor} / 1.19, 2)\r\n"));
  // Kept in a variable because the records are read twice: by the report and then to build the
  // script.
  const auto rs = Ventas(kRegistros, 2000, nullptr);
  const double formulas = Segundos(sesion, anfitrion, QStringLiteral("Calculo"), rs);
  // The same SELECTs, one after another from one mariadb client.
  QString guion;
  // Goes back to the first record, since the report has already used this recordset. Record 1 adds
  // "SELECT (2 * 2) As Resp;" and "SELECT (ROUND(37.25 / 1.19, 2)) As Resp;", whose results are 4
  // and 31.30.
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    guion += QStringLiteral("SELECT (%1 * 2) As Resp;\n").arg(rs->value(3).toString());
    guion += QStringLiteral("SELECT (ROUND(%1 / 1.19, 2)) As Resp;\n").arg(rs->value(4).toString());
  }
  escribir(carpeta.filePath(QStringLiteral("formulas.sql")), guion);
  // Divided by 1000 to print seconds beside the report's own figure.
  const double cliente = zbt::bench::Cliente(QStringLiteral("zbt_bench_report_gen"), {}, carpeta.filePath(QStringLiteral("formulas.sql"))) / 1000;
  std::printf("10,000 records x 2 \"=\" formula fields: %.2f s\n", formulas);
  std::printf("the same 20,000 SELECTs from the mariadb client: %.2f s\n", cliente);
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS zbt_bench_report_gen"));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt reads this variable when the application object is built, so it must be set before. A
  // platform already chosen in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir carpeta;
  zbt::basic::sistemaArchivos().setRutaApp(carpeta.path());
  // Opening a file for writing does not create its folder, so this one must exist before the first
  // definition is written, here or in Formulas.
  QDir(carpeta.path()).mkpath(QStringLiteral("Reportes"));
  // Sections 1 and 2 group by Zona and by Cliente, and section 3 prints the records inside them.
  // This fits the order in which Ventas builds the rows, already sorted by zone and client.
  escribir(carpeta.filePath(QStringLiteral("Reportes/Ventas.ini")),
           QStringLiteral("[General]\r\nVersion=3.5\r\nTitulo=Ventas\r\nIzq=15\r\nDer=15\r\nSup=20\r\nInf=20\r\n"
                          "VerPie=Verdadero\r\nTipoInforme=1\r\nNumeroDeSecciones=3\r\nOrigenDatos=RS1\r\n"
                          "[Fuentes]\r\nFuente1=F1; Arial; Normal; TrueType\r\nFuente2=F2; Arial; Bold; TrueType\r\n"
                          "[Pie]\r\nFila1=Pagina {Pag}; 0\r\n"
                          "[Seccion1]\r\nAgruparPor=Zona\r\nEncab=2\r\nCampo1=Zona; Zona; 0; 60; UCASE; ; ; ; F2; 12\r\n"
                          "[Seccion2]\r\nAgruparPor=Cliente\r\nCampo1=Cliente; Cliente; 0; 90\r\n"
                          "[Seccion3]\r\nBordes=1\r\nCampo1=Producto; Producto; 0; 70\r\n"
                          "Campo2=Cantidad; Cant; 1; 25; ; SUMA\r\nCampo3=Valor; Valor; 1; 35; #,##0.00\r\n"));
  QString csv;
  // Gives 5 zones of 2000 records and 200 clients of 50. The CSV text is kept for soffice.
  auto rs = Ventas(kRegistros, 2000, &csv);

  // No connection is opened on this object: the Ventas report has no {FORMULA} field, so its
  // figures come out without a server too.
  zbt::ado::ZbtADO ed;
  Sesion sesion(&ed);
  zbt::test::AnfitrionPrueba anfitrion;
  FijarImpresoraActual(QStringLiteral("PDFCreator"));
  // Built here and not through Segundos because its print job is asked for the PDF's name
  // afterwards. This is also the first report of the run, so unlike those of Formulas it has no
  // warm-up before it.
  ZbtImpresora generador(sesion, anfitrion);
  QElapsedTimer reloj;
  reloj.start();
  generador.GenRpt(QStringLiteral("Ventas"), rs, false, 0, nullptr, nullptr, 1);
  const double segundos = reloj.elapsed() / 1000.0;
  // If the job is not a QtPrinter the cast gives null, the pages stay at 0 and the program ends
  // with 1.
  const auto* pdf = dynamic_cast<zbt::printing::QtPrinter*>(generador.ImpresoraJob().get());
  const int paginas = pdf ? paginasPdf(pdf->lastOutputFile()) : 0;
  std::printf("report_gen pages: %d\n", paginas);
  std::printf("report_gen seconds: %.2f s\n", segundos);
  std::printf("report_gen pages per second: %.1f pages/s\n", paginas / segundos);
  if (!Formulas(carpeta, anfitrion)) std::printf("formula figures: no server\n");

  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) {
    std::printf("soffice: not installed\n");
    // A machine without soffice is not a failure: the exit code depends only on our report having
    // pages.
    return paginas > 0 ? 0 : 1;
  }
  escribir(carpeta.filePath(QStringLiteral("ventas.csv")), csv);
  QProcess lo;
  lo.setWorkingDirectory(carpeta.path());
  // The CSV is already on disk, but the start of soffice and the creation of its new profile do
  // count in its time.
  reloj.restart();
  lo.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + carpeta.filePath(QStringLiteral("lo")),
                     QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                     QStringLiteral("--outdir"), carpeta.path(), carpeta.filePath(QStringLiteral("ventas.csv"))});
  lo.waitForFinished(600000);
  const double segundosLo = reloj.elapsed() / 1000.0;
  // soffice names its output after the input, so ventas.csv becomes ventas.pdf in the --outdir
  // folder.
  const int paginasLo = paginasPdf(carpeta.filePath(QStringLiteral("ventas.pdf")));
  std::printf("soffice pages: %d\n", paginasLo);
  std::printf("soffice seconds: %.2f s\n", segundosLo);
  std::printf("soffice pages per second: %.1f pages/s\n", paginasLo / segundosLo);
  return paginas > 0 ? 0 : 1;
}
