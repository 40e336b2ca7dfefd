// The counter's catalogue page on 2,000 products, each with its photo
// (640 × 480 JPEG): the page with its 256 × 256 thumbnails as the catalogue
// button writes it, beside a plain loop that decodes, scales and writes the
// same photos as JPEG of the same quality. Three runs each, alternated; the
// medians and their ratio.
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <vector>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/counter/CatalogoHtml.h"
#include "bench/support/Arranque.h"
#include "platform/recordset/Recordset.h"

namespace bench = zbt::bench;
using zbt::recordset::Recordset;

namespace {

// Draws one photo per product in a temporary folder, lists the same products in a recordset filled
// in memory, and times EscribirCatalogoHtml and Bucle in turn over them. Codigo ties the two
// together, since it names both the photo files and the recordset rows. CarpetaFotos has to point
// at the photos before the page is written.
constexpr int kProductos = 2000;

QString Codigo(int i) { return QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')); }

void Fotos(const QString& carpeta) {
  QImage img(640, 480, QImage::Format_RGB32);
  for (int i = 0; i < kProductos; ++i) {
    img.fill(QColor::fromHsv(i % 360, 200, 200));
    // Hues repeat after 360 products, so these 30 scattered pixels keep, for example, photos 0 and
    // 360 from being the same image.
    for (int y = 0; y < 480; y += 16) img.setPixel((i * 7 + y) % 640, y, qRgb(y % 256, i % 256, 0));
    img.save(carpeta + QLatin1Char('/') + Codigo(i) + QStringLiteral(".jpg"), "JPG", 90);
  }
}

zbt::recordset::RecordsetPtr Catalogo() {
  auto rs = Recordset::create();
  rs->appendField(QStringLiteral("Codigo"), 200, 20);
  rs->appendField(QStringLiteral("NomProd"), 200, 60);
  rs->open();
  for (int i = 0; i < kProductos; ++i) {
    rs->addNew();
    rs->setValue(0, Codigo(i));
    rs->setValue(1, QStringLiteral("PRODUCTO %1").arg(i));
    rs->update();
  }
  return rs;
}

// Stretches 640 × 480 to a square without keeping proportions. Making the folder is left out of
// the time, while reading and writing the files are in it. Rounds after the first overwrite the
// same files.
double Bucle(const QString& fotos, const QString& destino) {
  QDir().mkpath(destino);
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < kProductos; ++i) {
    const QImage img(fotos + QLatin1Char('/') + Codigo(i) + QStringLiteral(".jpg"));
    img.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .save(destino + QLatin1Char('/') + Codigo(i) + QStringLiteral(".jpg"), "JPG", 100);
  }
  return bench::Ms(t);
}

}  // namespace

int main(int argc, char** argv) {
  bench::Arranque arranque(argc, argv);
  QTemporaryDir dir;
  const QString fotos = dir.filePath(QStringLiteral("fotos"));
  QDir().mkpath(fotos);
  Fotos(fotos);
  Programa().CarpetaFotos = fotos;
  Sesion sesion;
  sesion.NombreEmpresaActiva = QStringLiteral("EMPRESA DE PRUEBA");
  const auto rs = Catalogo();
  QWidget dueno;
  std::vector<double> pagina, bucle;
  // Taking turns spreads a passing slowdown of the machine over both sides, and the median of
  // three drops a single slow round.
  for (int vez = 0; vez < 3; ++vez) {
    QElapsedTimer t;
    t.start();
    if (!EscribirCatalogoHtml(sesion, rs, dir.filePath(QStringLiteral("web")), &dueno)) return 1;
    pagina.push_back(bench::Ms(t));
    bucle.push_back(Bucle(fotos, dir.filePath(QStringLiteral("bucle"))));
  }
  const double p = bench::Mediana(pagina), b = bench::Mediana(bucle);
  std::printf("counter_catalogo_html: %.1f ms\n", p);
  std::printf("counter_catalogo_bucle_simple: %.1f ms\n", b);
  std::printf("counter_catalogo_sobre_bucle: %.2f x\n", p / b);
  return 0;
}
