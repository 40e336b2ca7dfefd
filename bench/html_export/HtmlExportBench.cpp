// The list export to a web page at 1,000 and 5,000 rows, 2,000 of them with a
// photo of about 3 MB (made once into a cache folder): the time against
// decoding and scaling the same photos with QImage alone in the same run,
// and the peak memory of each export, which must not grow with the rows.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <thread>
#include <vector>

#include "ZerbatSQL/tools/clsHtml.h"
#include "platform/recordset/Recordset.h"

using namespace zbt::recordset;

namespace {

constexpr int kFotos = 2000;

QString codigo(int i) { return QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')); }
// Photos are named in upper case, looked up in lower case.
QString nombreFoto(int i) { return codigo(i).toLower() + QStringLiteral(".JPG"); }

void hacerFotos(const QString& carpeta) {
  QDir().mkpath(carpeta);
  const auto hacer = [&](int desde, int paso) {
    QRandomGenerator azar(desde);
    for (int i = desde; i <= kFotos; i += paso) {
      const QString ruta = carpeta + QLatin1Char('/') + nombreFoto(i);
      if (QFileInfo(ruta).size() > 0) continue;
      QImage img(2048, 1536, QImage::Format_RGB32);
      for (int y = 0; y < img.height(); ++y) {
        auto* linea = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) linea[x] = 0xFF000000u | (azar.generate() & 0x00FFFFFFu);
      }
      img.save(ruta, "JPG", 92);
    }
  };
  std::vector<std::thread> hilos;
  for (int h = 1; h <= 3; ++h) hilos.emplace_back(hacer, h, 3);
  for (auto& h : hilos) h.join();
}

RecordsetPtr filas(int n) {
  auto rs = Recordset::create();
  rs->appendField(QStringLiteral("CodProducto"), adVarChar, 20);
  rs->appendField(QStringLiteral("Descripcion"), adVarWChar, 120);
  rs->appendField(QStringLiteral("CostoVal"), adNumeric, 0, 0, 18, 2);
  rs->appendField(QStringLiteral("Cant"), adInteger, 4);
  rs->open();
  RowAppender a(*rs);
  for (int i = 1; i <= n; ++i)
    a.addRow({codigo(i), QStringLiteral("Producto <%1> & \"cia\"").arg(i), i * 3, i});
  a.finish();
  return rs;
}

long picoKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  f.open(QIODevice::ReadOnly);
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

// One export and its QImage-alone counterpart, in a process of its own so
// its peak memory is its own.
void medir(int n, const QString& fotos) {
  const RecordsetPtr rs = filas(n);
  QTemporaryDir salida;
  clsHtml html;
  html.setOutputPath(salida.filePath(QStringLiteral("reporte.html")));
  const long antes = picoKb();
  QElapsedTimer reloj;
  reloj.start();
  const bool ok = html.ExportarHTML(rs, fotos, nullptr, 100, 128, 128, QString(), nullptr);
  const double exportar = reloj.elapsed() / 1000.0;
  const long pico = picoKb();

  reloj.restart();
  for (int i = 1; i <= std::min(n, kFotos); ++i) {
    const QImage img(fotos + QLatin1Char('/') + nombreFoto(i));
    const QImage mini = img.scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (mini.isNull()) std::printf("photo %d unreadable\n", i);
  }
  const double soloQImage = reloj.elapsed() / 1000.0;
  std::printf("rows %d: export %s\n", n, ok ? "written" : "FAILED");
  std::printf("export_%d_rows: %.2f s\n", n, exportar);
  std::printf("qimage_decode_scale_%d_rows: %.2f s\n", n, soloQImage);
  std::printf("ratio_%d_rows: %.2f\n", n, exportar / soloQImage);
  std::printf("peak_rss_%d_rows: %.1f MB (%.1f MB before the export)\n", n, pico / 1024.0, antes / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString fotos = QCoreApplication::applicationDirPath() + QStringLiteral("/../cache/html_export_fotos");
  hacerFotos(fotos);
  if (argc == 1) std::printf("photo size: %.1f MB\n", QFileInfo(fotos + QLatin1Char('/') + nombreFoto(1)).size() / 1048576.0);
  std::fflush(stdout);
  if (argc > 1) {
    medir(QString::fromLocal8Bit(argv[1]).toInt(), fotos);
    return 0;
  }
  for (const char* n : {"1000", "5000"}) {
    QProcess uno;
    uno.setProcessChannelMode(QProcess::ForwardedChannels);
    uno.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(n)});
    uno.waitForFinished(-1);
  }
  return 0;
}
