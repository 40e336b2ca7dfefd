// report_gen: pages per second of a grouped report of 10,000 records in three
// sections printed to the PDF printer, and of LibreOffice converting the same
// rows from a CSV file to PDF in the same run (when soffice is installed).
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
#include "ZerbatSQL/contexto/Sesion.h"
#include "platform/recordset/AdoTypes.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/printing/Printer.h"
#include "tests/ZerbatSQL/reports/Apoyo.h"

namespace {

constexpr int kRegistros = 10000;

int paginasPdf(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  p.waitForFinished(60000);
  const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

void escribir(const QString& ruta, const QString& texto) {
  QFile f(ruta);
  f.open(QIODevice::WriteOnly);
  f.write(texto.toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir carpeta;
  zbt::basic::sistemaArchivos().setRutaApp(carpeta.path());
  QDir(carpeta.path()).mkpath(QStringLiteral("Reportes"));
  escribir(carpeta.filePath(QStringLiteral("Reportes/Ventas.ini")),
           QStringLiteral("[General]\r\nVersion=3.5\r\nTitulo=Ventas\r\nIzq=15\r\nDer=15\r\nSup=20\r\nInf=20\r\n"
                          "VerPie=Verdadero\r\nTipoInforme=1\r\nNumeroDeSecciones=3\r\nOrigenDatos=RS1\r\n"
                          "[Fuentes]\r\nFuente1=F1; Arial; Normal; TrueType\r\nFuente2=F2; Arial; Bold; TrueType\r\n"
                          "[Pie]\r\nFila1=Pagina {Pag}; 0\r\n"
                          "[Seccion1]\r\nAgruparPor=Zona\r\nEncab=2\r\nCampo1=Zona; Zona; 0; 60; UCASE; ; ; ; F2; 12\r\n"
                          "[Seccion2]\r\nAgruparPor=Cliente\r\nCampo1=Cliente; Cliente; 0; 90\r\n"
                          "[Seccion3]\r\nBordes=1\r\nCampo1=Producto; Producto; 0; 70\r\n"
                          "Campo2=Cantidad; Cant; 1; 25; ; SUMA\r\nCampo3=Valor; Valor; 1; 35; #,##0.00\r\n"));
  auto rs = zbt::recordset::Recordset::create();
  for (const char* campo : {"Zona", "Cliente", "Producto"}) rs->appendField(QString::fromLatin1(campo), zbt::recordset::adVarChar, 60);
  rs->appendField(QStringLiteral("Cantidad"), zbt::recordset::adInteger);
  rs->appendField(QStringLiteral("Valor"), zbt::recordset::adDouble);
  rs->open();
  QString csv = QStringLiteral("Zona,Cliente,Producto,Cantidad,Valor\n");
  for (int i = 1; i <= kRegistros; ++i) {
    const QString zona = QStringLiteral("Zona %1").arg((i - 1) / 2000 + 1);
    const QString cliente = QStringLiteral("Cliente %1").arg((i - 1) / 50 + 1);
    const QString fila = QStringLiteral("%1,%2,Producto %3,%4,%5.25").arg(zona, cliente).arg(i).arg(i % 9 + 1).arg(i * 37);
    rs->addNew();
    const QStringList v = fila.split(QLatin1Char(','));
    for (int c = 0; c < 5; ++c) rs->setValue(c, v[c]);
    rs->update();
    csv += fila + QLatin1Char('\n');
  }
  rs->moveFirst();

  zbt::ado::ZbtADO ed;
  Sesion sesion(&ed);
  zbt::test::AnfitrionPrueba anfitrion;
  FijarImpresoraActual(QStringLiteral("PDFCreator"));
  ZbtImpresora generador(sesion, anfitrion);
  QElapsedTimer reloj;
  reloj.start();
  generador.GenRpt(QStringLiteral("Ventas"), rs, false, 0, nullptr, nullptr, 1);
  const double segundos = reloj.elapsed() / 1000.0;
  const auto* pdf = dynamic_cast<zbt::printing::QtPrinter*>(generador.ImpresoraJob().get());
  const int paginas = pdf ? paginasPdf(pdf->lastOutputFile()) : 0;
  std::printf("report_gen pages: %d\n", paginas);
  std::printf("report_gen seconds: %.2f s\n", segundos);
  std::printf("report_gen pages per second: %.1f pages/s\n", paginas / segundos);

  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) {
    std::printf("soffice: not installed\n");
    return paginas > 0 ? 0 : 1;
  }
  escribir(carpeta.filePath(QStringLiteral("ventas.csv")), csv);
  QProcess lo;
  lo.setWorkingDirectory(carpeta.path());
  reloj.restart();
  lo.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + carpeta.filePath(QStringLiteral("lo")),
                     QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                     QStringLiteral("--outdir"), carpeta.path(), carpeta.filePath(QStringLiteral("ventas.csv"))});
  lo.waitForFinished(600000);
  const double segundosLo = reloj.elapsed() / 1000.0;
  const int paginasLo = paginasPdf(carpeta.filePath(QStringLiteral("ventas.pdf")));
  std::printf("soffice pages: %d\n", paginasLo);
  std::printf("soffice seconds: %.2f s\n", segundosLo);
  std::printf("soffice pages per second: %.1f pages/s\n", paginasLo / segundosLo);
  return paginas > 0 ? 0 : 1;
}
