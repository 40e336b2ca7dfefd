// The counter window's product look-up on a catalogue of 50,000 products,
// each with a barcode and a reference, stock at two points and a price
// code: the 95th percentile of EstaEnLista (the product view, the stock
// view and the four photo checks) over codes, barcodes and references,
// beside the same two statements run by the mariadb client, whose start is
// shown apart.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/counter/ExistenciasVenta.h"
#include "ZerbatSQL/counter/RegistroMostrador.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "bench/counter/BancoMostrador.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/text/Resources.h"

using zbt::ado::ZbtADO;
namespace bench = zbt::bench;

namespace {

// Fills a new company database from Catalogo, opens the counter window on it and times one list of
// 300 search texts in several ways: through EstaEnLista, with one client process per look-up, with
// one client session for the whole list, and with OpenRS inside the program. DosSentencias builds
// the SQL for the last three, so it has to follow what EstaEnLista sends or the ratios lose their
// meaning. The window stays open until those runs are done because its FormulaCF goes into that
// SQL.
constexpr int kProductos = 50000;
constexpr int kBusquedas = 300;
// The client runs take the first entries of the search list, so this may not exceed kBusquedas.
// Thirty covers ten texts of each of the three forms.
constexpr int kCliente = 30;
const QString kBase = QStringLiteral("zbt_bench_counter_busqueda");

// Relies on MariaDB's seq_1_to_N tables to make the rows on the server. Product 42 becomes P000042
// with barcode 7700000000042, reference REF-42 and prices 42.75, 42 and 21. The join with
// seq_0_to_1 gives two stock rows per product, 100,000 in total, for the month 2603 that
// BancoMostrador makes active.
QStringList Catalogo() {
  const QString codigo = QStringLiteral("CONCAT('P', LPAD(seq, 6, '0'))");
  return {
      QStringLiteral("INSERT INTO vendedores (IdVendedor, Codigo, Nombre) VALUES ('VEND1', 'V1', 'BANCO DE PRUEBA')"),
      QStringLiteral("INSERT INTO puestos (IdPuesto, Nombre, Sucursal) VALUES (1, 'BODEGA', 1)"),
      QStringLiteral("INSERT INTO productos (IdProd, NomProd, Marca, Referencia, CodBarras, UndEmpaque, Remate, Activo) "
                     "SELECT %1, CONCAT('PRODUCTO ', seq), 'MARCA', CONCAT('REF-', seq), 7700000000000 + seq, 12, 0, -1 "
                     "FROM seq_1_to_%2")
          .arg(codigo)
          .arg(kProductos),
      QStringLiteral("INSERT INTO preciob (CodProducto, PrecioVenta01, PrecioVenta02, PrecioVenta03) SELECT %1, "
                     "seq + 0.75, seq, seq / 2 FROM seq_1_to_%2")
          .arg(codigo)
          .arg(kProductos),
      QStringLiteral("INSERT INTO costos (CodProducto, CostoVal) SELECT %1, seq / 3 FROM seq_1_to_%2").arg(codigo).arg(kProductos),
      QStringLiteral("INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) SELECT p.seq, '2603', "
                     "CONCAT('P', LPAD(s.seq, 6, '0')), 10, 1 FROM seq_1_to_%1 s JOIN seq_0_to_1 p")
          .arg(kProductos),
  };
}

// Takes the vector by value so that sorting leaves the caller's order alone. For 300 values the
// index is 285, the 286th smallest, and for 30 it is 28. At least one value is required.
double Percentil95(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, v.size() * 95 / 100)];
}

// The SQL the look-up sends for a code: the product view's and the stock view's.
QString DosSentencias(ZbtVistas& vistas, ZbtADO& ed, const QString& codigo, const QString& formula) {
  auto producto = vistas.IdSql(ed, QStringLiteral("03VentaEnLineaVal"));
  FijarParametro(producto, QStringLiteral("CODIGO"), codigo);
  FijarParametro(producto, QStringLiteral("TC"), 1);
  FijarParametro(producto, QStringLiteral("ClaveCif"), formula);
  vistas.GenerarSQL(ed, producto);
  auto stock = vistas.IdSql(ed, QStringLiteral("03ExistenciasPtosVentas"));
  FijarParametro(stock, QStringLiteral("CODIGO"), codigo);
  vistas.GenerarSQL(ed, stock);
  // The separator is also an agreement with main, which splits on it and cuts the last semicolon
  // to get the two statements back.
  return producto->StrSQL + QStringLiteral(";\n") + stock->StrSQL + QStringLiteral(";");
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
  const ContextoVentana& contexto = banco.contexto;
  QImage foto(640, 480, QImage::Format_RGB32);
  foto.fill(Qt::darkGreen);
  // Gives a photo to products 1, 51, 101 and so on up to 49951, 1,000 in total, so about one
  // search in fifty falls on a product that has one.
  for (int i = 1; i <= kProductos; i += 50) foto.save(fotos + QStringLiteral("P%1-1.jpg").arg(i, 6, 10, QLatin1Char('0')), "JPG");
  contexto.aplicacion->setFormLoad(contexto.definicion);
  auto* v = qobject_cast<frmVentaEL*>(CrearVentana(QStringLiteral("frmVentaEL"), contexto));
  if (!v || v->Cancelado) return 1;
  v->ListaPrecios = 1;

  // Codes, barcodes and references in turn, spread over the catalogue.
  QRandomGenerator azar(86);
  // The generator's seed is fixed, so repeated runs search the same texts and their figures can be
  // compared.
  std::vector<QString> codigos;
  for (int i = 0; i < kBusquedas; ++i) {
    const int n = azar.bounded(1, kProductos + 1);
    const QString formas[] = {QStringLiteral("P%1").arg(n, 6, 10, QLatin1Char('0')), QString::number(7700000000000LL + n),
                              QStringLiteral("REF-%1").arg(n)};
    // With n = 42, i = 0 searches P000042, i = 1 searches 7700000000042 and i = 2 searches REF-42.
    codigos.push_back(formas[i % 3]);
  }
  std::vector<double> tiempos;
  int encontrados = 0;
  QElapsedTimer t;
  for (const QString& c : codigos) {
    // The look-up gets a copy, so codigos stays intact for the client and OpenRS runs below.
    QString codigo = c;
    t.start();
    encontrados += v->EstaEnLista(codigo) ? 1 : 0;
    tiempos.push_back(bench::Ms(t));
  }

  ZbtVistas vistas(s);
  std::vector<double> cliente, arranqueCliente;
  for (int i = 0; i < kCliente; ++i) {
    // The SQL is built before Cliente is entered, so the program's own generating is not in the
    // client's figure.
    cliente.push_back(bench::Cliente(kBase, DosSentencias(vistas, ed, codigos[i], v->FormulaCF)));
    arranqueCliente.push_back(bench::Cliente(kBase, QStringLiteral("SELECT 1;")));
  }
  // The same statements of every look-up in one client session: what the
  // server takes per look-up, the client's start spread over them all.
  QString todas;
  for (const QString& c : codigos) todas += DosSentencias(vistas, ed, c, v->FormulaCF) + QLatin1Char('\n');
  QTemporaryDir guion;
  QFile archivo(guion.filePath(QStringLiteral("busquedas.sql")));
  archivo.open(QIODevice::WriteOnly);
  archivo.write(todas.toUtf8());
  archivo.close();
  // The file had to be closed first, so that its buffered text is on disk when the client reads
  // it.
  const double porBusqueda = bench::Cliente(kBase, {}, archivo.fileName()) / kBusquedas;
  // The two statements opened by the program's data environment alone.
  std::vector<double> soloSentencias, generar;
  for (int i = 0; i < kBusquedas; ++i) {
    t.start();
    // The result is dropped because this call is there to time the generating; the next one builds
    // the statements again outside the clock.
    DosSentencias(vistas, ed, codigos[i], v->FormulaCF);
    generar.push_back(bench::Ms(t));
    const QStringList dos = DosSentencias(vistas, ed, codigos[i], v->FormulaCF).split(QStringLiteral(";\n"));
    t.start();
    ed.OpenRS(dos[0], 1, 3, false, true);
    ed.OpenRS(QString(dos[1]).chopped(1), 1, 3, false, true);
    soloSentencias.push_back(bench::Ms(t));
  }
  const double p95 = Percentil95(tiempos), p95Cliente = Percentil95(cliente);
  std::printf("lookups: %d, found: %d\n", kBusquedas, encontrados);
  std::printf("counter_estaenlista_p95: %.1f ms\n", p95);
  std::printf("counter_estaenlista_mediana: %.1f ms\n", bench::Mediana(tiempos));
  std::printf("counter_cliente_dos_sentencias_p95: %.1f ms\n", p95Cliente);
  std::printf("counter_cliente_arranque_p95: %.1f ms\n", Percentil95(arranqueCliente));
  std::printf("counter_estaenlista_sobre_cliente: %.2f x\n", p95 / p95Cliente);
  std::printf("counter_generar_dos_vistas_mediana: %.1f ms\n", bench::Mediana(generar));
  std::printf("counter_openrs_dos_sentencias_mediana: %.1f ms\n", bench::Mediana(soloSentencias));
  std::printf("counter_cliente_por_busqueda_una_sesion: %.1f ms\n", porBusqueda);
  std::printf("counter_estaenlista_mediana_sobre_una_sesion: %.2f x\n", bench::Mediana(tiempos) / porBusqueda);
  delete v;
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  return 0;
}
