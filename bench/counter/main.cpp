// The counter order window's first showing on a catalogue of 20,000
// featured products with stock, 1,000 of them with a photo: the staged load
// that makes the thumbnails, beside a plain loop that decodes, scales and
// writes the same photos plus the catalogue's query and list; the second
// showing, which only reads the thumbnails; and the catalogue's query and
// list beside opening the same SQL alone.
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QListWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/counter/RegistroMostrador.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "bench/counter/BancoMostrador.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/Imagenes.h"
#include "platform/text/Resources.h"
#include "platform/ui/StatusBar.h"

using zbt::ado::ZbtADO;
namespace bench = zbt::bench;

namespace {

// Fills a new company database and a photo folder, then times three pieces of work in a fixed
// order: the plain loop, a first showing that has to make the thumbnails, and a second that finds
// them on disk. Mostrar runs each showing, while a status sink stamps the window's progress texts
// into the shared Etapas, from which single stages are worked out afterwards. The query opened
// alone comes last, as the base for the query and list figure.
constexpr int kProductos = 20000;
constexpr int kFotos = 1000;
const QString kBase = QStringLiteral("zbt_bench_counter");

// Product 20 becomes P00020 at price 20, with 10 units in and 1 out for the month 2603 that
// BancoMostrador makes active. The rows are made on the server from MariaDB's sequence tables.
QStringList Catalogo() {
  return {
      QStringLiteral("INSERT INTO vendedores (IdVendedor, Codigo, Nombre) VALUES ('VEND1', 'V1', 'BANCO DE PRUEBA')"),
      QStringLiteral("INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Remate, Activo) SELECT "
                     "CONCAT('P', LPAD(seq, 5, '0')), CONCAT('PRODUCTO ', seq), 'MARCA', '', -1, -1 FROM seq_1_to_%1")
          .arg(kProductos),
      QStringLiteral("INSERT INTO preciob (CodProducto, PrecioVenta01) SELECT CONCAT('P', LPAD(seq, 5, '0')), seq FROM "
                     "seq_1_to_%1")
          .arg(kProductos),
      QStringLiteral("INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) SELECT 0, '2603', "
                     "CONCAT('P', LPAD(seq, 5, '0')), 10, 1 FROM seq_1_to_%1")
          .arg(kProductos),
  };
}

// The photo of every twentieth product, as a camera leaves it.
void Fotos(const QString& carpeta) {
  QImage foto(1024, 768, QImage::Format_RGB32);
  for (int i = 1; i <= kFotos; ++i) {
    foto.fill(QColor::fromHsv(i % 360, 200, 200));
    // The step is 20000 / 1000 = 20, so i = 1 writes P00020-1.jpg and i = 1000 writes
    // P20000-1.jpg. The five digits must match the codes Catalogo inserts.
    foto.save(carpeta + QStringLiteral("P%1-1.jpg").arg(i * (kProductos / kFotos), 5, 10, QLatin1Char('0')), "JPG", 85);
  }
}

// The time of each status text from the moment the clock was started.
struct Etapas {
  QElapsedTimer reloj;
  // Keyed by text, so a text shown twice keeps its last time, and walking the map follows the
  // order of the texts, not that of their appearance.
  std::map<QString, double> vistas;
  // Throws std::out_of_range if either text has not been recorded since the map was last cleared.
  double Entre(const QString& desde, const QString& hasta) const { return vistas.at(hasta) - vistas.at(desde); }
};

void Detalle(const Etapas& e) {
  for (const auto& [texto, ms] : e.vistas) std::fprintf(stderr, "  %8.1f ms  %s\n", ms, qPrintable(texto));
}

// Times Form_Resize alone; making and sizing the window come before the clock. The map is cleared
// and the clock restarted together, so the stamps left in e belong to this showing. Deleting the
// window makes the next call start from a new one, with just the files on disk carried over.
double Mostrar(const ContextoVentana& contexto, Etapas& e) {
  contexto.aplicacion->setFormLoad(contexto.definicion);
  auto* v = qobject_cast<frmVentaEL*>(CrearVentana(QStringLiteral("frmVentaEL"), contexto));
  v->resize(1200, 800);
  e.vistas.clear();
  e.reloj.start();
  v->Form_Resize();
  const double ms = bench::Ms(e.reloj);
  delete v;
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  bench::Arranque arranque(argc, argv, zbt::ui::Answer::Yes);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!bench::Preparar(ed, cn, QStringLiteral("mysql"), {}) ||
      !bench::EmpresaNueva(ed, kBase, OpcionesEmpresa{2026, false}, Catalogo()))
    return 1;
  bench::BancoMostrador banco(ed);
  Sesion& s = *banco.sesion;
  const QString& fotos = banco.fotos;
  QTemporaryDir& carpeta = banco.carpeta;
  const ContextoVentana& contexto = banco.contexto;
  Fotos(fotos);
  Etapas etapas;
  // Texts that start with this prefix are left out of the map. The comparison is case and accent
  // sensitive, so "Cargando Catálogo Dinámico", which the stage figure below needs, still gets
  // through.
  zbt::ui::setStatusSink([&](const QString& texto, int) {
    if (!texto.startsWith(QStringLiteral("Cargando catalogo dinámico "))) etapas.vistas[texto] = bench::Ms(etapas.reloj);
  });

  // The same work in a plain loop: photos decoded, scaled and written, the
  // catalogue read and listed.
  ZbtVistas vistas(s);
  auto vista = vistas.IdSql(ed, QStringLiteral("03ExistenciasGlbVentasCD"));
  for (const auto& [nombre, valor] : {std::pair{"SoloDestacados", -1}, {"OcultarAgotados", -1}, {"TC", 1}}) {
    vista->ObtenerParametro(QString::fromLatin1(nombre))->setValor(valor);
    vista->ObtenerParametro(QString::fromLatin1(nombre))->Ok = true;
  }
  vistas.GenerarSQL(ed, vista);
  const QString sql = vista->StrSQL;
  // A folder apart from the window's own thumbnails, so the loop does not leave the first showing
  // any ready-made ones.
  const QString aparte = carpeta.filePath(QStringLiteral("aparte/"));
  QDir().mkpath(aparte);
  QElapsedTimer t;
  t.start();
  for (const QString& nombre : QDir(fotos).entryList(QDir::Files)) {
    QImageReader r(fotos + nombre);
    // The format is given outright because the file keeps its .jpg name while holding a BMP.
    zbt::basic::clsCDImage::CreateThumbNail(r.read(), QSize(128, 128)).save(aparte + nombre, "BMP");
  }
  auto rs = ed.OpenRS(sql);
  QListWidget lista;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) new QListWidgetItem(rs->value(0).toString(), &lista);
  const double msSuelto = bench::Ms(t);

  const double msPrimera = Mostrar(contexto, etapas);
  Detalle(etapas);
  const double msSegunda = Mostrar(contexto, etapas);
  Detalle(etapas);
  // Mostrar cleared the earlier stamps, so this describes the second showing. It adds two
  // stretches and skips the image stage between them: with stamps at 5, 105, 130 and 180 ms it
  // gives 100 + 50 = 150 ms.
  const double msConsultaLista = etapas.Entre(QStringLiteral("Cargando Catálogo Dinámico"), QStringLiteral("Cargando imágenes")) +
                                 etapas.Entre(QStringLiteral("Configurando panel izquierdo"), QStringLiteral("Carga completa..."));
  t.start();
  auto solo = ed.OpenRS(sql);
  const double msOpenRS = bench::Ms(t);
  const int miniaturas = QDir(carpeta.filePath(QStringLiteral("app/") + kBase + QStringLiteral("/FotosMini"))).entryList(QDir::Files).size();

  std::printf("catalogue rows: %lld, thumbnails: %d\n", static_cast<long long>(solo ? solo->recordCount() : -1), miniaturas);
  std::printf("counter_primera_carga: %.1f ms\n", msPrimera);
  std::printf("counter_bucle_simple: %.1f ms\n", msSuelto);
  std::printf("counter_primera_sobre_bucle: %.2f x\n", msPrimera / msSuelto);
  std::printf("counter_segunda_carga: %.1f ms\n", msSegunda);
  std::printf("counter_segunda_sobre_primera: %.2f x\n", msSegunda / msPrimera);
  std::printf("counter_consulta_y_lista: %.1f ms\n", msConsultaLista);
  std::printf("counter_openrs: %.1f ms\n", msOpenRS);
  std::printf("counter_consulta_y_lista_sobre_openrs: %.2f x\n", msConsultaLista / msOpenRS);
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  return 0;
}
