// The sales side of a container on a new company: a brand click in the
// import-invoicing window (the availability and issued-invoice statements of
// one brand, its goods and documents listed and the lists drawn) over 50,000
// entry and 50,000 exit items of 100 brands, against the same statements
// through the mariadb client in one session; 50 clicks a side in rounds the
// two sides take in turns, after a round of each not kept. And "Nueva FV" of 5,000 rows with MaxItems 500 (ten
// documents, each under its guard), against the statements it sent (read
// from the server's general log of the first run) piped through the client.
// Three runs of "Nueva FV"; EXPLAIN tells which keys the availability uses.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ZerbatSQL/containers/EstadoFacturacion.h"
#include "ZerbatSQL/containers/FacturaMarca.h"
#include "ZerbatSQL/containers/SentenciasMarca.h"
#include "ZerbatSQL/containers/frmFacturacionEsp.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaContenedores.h"
#include "bench/support/RegistroServidor.h"
#include "bench/support/Turnos.h"
#include "libs/ZbtApp/cAplicacion.h"

using zbt::bench::Mediana;
using zbt::bench::Ms;

namespace {

constexpr int kVueltas = 3;
// 50 clicks a side, in rounds of 10 the two sides take in turns: the load
// of the machine changes less within one round than within 50 clicks.
constexpr int kRondas = 5;
constexpr int kClics = 10;
constexpr int kFilasFV = 5000;
constexpr int kMaxItems = 500;

const QStringList kDatos = {
    QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"),
    QStringLiteral("INSERT INTO productos (IdProd, NomProd, IVA) SELECT CONCAT('P', seq), CONCAT('Producto ', seq), 1 FROM seq_1_to_1000"),
    QStringLiteral("INSERT INTO terceros (IdTercero, Nombre) SELECT CONCAT('M', seq), CONCAT('Marca ', seq) FROM seq_1_to_100"),
    QStringLiteral("INSERT INTO terceros (IdTercero, Nombre) VALUES ('MF', 'Marca facturada')"),
    QStringLiteral("INSERT INTO productos_facturacion (IDITEM, Salida, TasaCambio, MarcaClt, CodProducto, NomProd, Marca, Referencia, "
                   "Cant, PrecioVenta) SELECT CONCAT('B-1-', seq), 'B-1', 3950, CONCAT('M', seq % 100 + 1), CONCAT('P', seq % 1000 + 1), "
                   "'Nombre', 'M', 'R', 10, 1000 + seq % 7 FROM seq_1_to_50000"),
    QStringLiteral("INSERT INTO productos_facturacion (IDITEM, Salida, TasaCambio, MarcaClt, CodProducto, NomProd, Marca, Referencia, "
                   "Cant, PrecioVenta) SELECT CONCAT('B-2-', seq), 'B-2', 3950, 'MF', CONCAT('P', seq % 1000 + 1), 'Nombre', 'M', 'R', "
                   "2.5 + seq % 3, 1000 FROM seq_1_to_5000"),
    QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Contenedor) VALUES ('E1', 'EM', '1', 'B-1'), "
                   "('E2', 'EM', '2', 'B-2')"),
    QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, IdItem) SELECT CONCAT('E-', IDITEM), "
                   "IF(Salida = 'B-1', 'E1', 'E2'), CodProducto, Cant, IDITEM FROM productos_facturacion"),
    QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Contenedor) VALUES "
                   "('S1', 'FV', '900000', 'M1', 'B-1')"),
    QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant, IdEnt) SELECT CONCAT('S-', IDITEM), 'S1', "
                   "CodProducto, 4, IDITEM FROM productos_facturacion WHERE Salida = 'B-1'"),
    QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"),
    QStringLiteral("ANALYZE TABLE productos_facturacion, itemsentradas, itemssalidas, documentosentrada, documentossalida"),
};

// The new documents of container B-2 undone.
const QStringList kReponer = {
    QStringLiteral("DELETE i FROM itemssalidas i JOIN documentossalida d ON d.IdDocSal = i.DocRelacionado WHERE d.Contenedor = 'B-2'"),
    QStringLiteral("DELETE FROM documentossalida WHERE Contenedor = 'B-2'"),
    QStringLiteral("DELETE FROM documentos WHERE Tabla = 'documentossalida'"),
};

QString Marca(int m) { return QStringLiteral("M%1").arg(m); }

// The two statements of a click on brand m, as the window sends them.
QStringList Clic(EstadoFacturacion& e, int m) {
  return {SentenciaDef(e, QStringLiteral("STRDISPMARCA"), ValoresMarca{QStringLiteral("B-1"), Marca(m), true}),
          SentenciaDef(e, QStringLiteral("STRFACVEN"), ValoresMarca{QStringLiteral("B-1"), Marca(m)})};
}

// Milliseconds per click of kClics brands clicked in the window, each
// click's lists drawn before the next; -1 when a list came out wrong.
double Clics(frmFacturacionEsp& ventana) {
  QElapsedTimer t;
  t.start();
  for (int m = 1; m <= kClics; ++m) {
    ventana.LstMarcas_ItemClick(Marca(m));
    QApplication::processEvents();
    if (ventana.LstPrivAsig()->topLevelItemCount() != 500 || ventana.LstFV()->topLevelItemCount() != 1) return -1;
  }
  return Ms(t) / kClics;
}

// "Nueva FV" of brand MF as the button writes it; the documents made.
int NuevaFV(zbt::ado::ZbtADO& ed, const Sesion& s, EstadoFacturacion& e) {
  const auto rs = ed.OpenRS(SentenciaDef(e, QStringLiteral("STRDISPMARCA"), ValoresMarca{QStringLiteral("B-2"), QStringLiteral("MF")}), 1, 3);
  if (!rs) return -1;
  QString error;
  const std::vector<ItemVenta> items = ItemsDisponibles(*rs, error);
  const DatosFactura d{QStringLiteral("FV"), QDate(2026, 1, 15), QStringLiteral("MF"), 2, 1, QStringLiteral("B-2")};
  int documentos = 0;
  for (std::size_t desde = 0; desde < items.size(); desde += kMaxItems) {
    QString numero, motivo;
    if (!EscribirFacturaMarca(ed, s, d, items, desde, std::min(items.size(), desde + kMaxItems), numero, motivo)) return -1;
    ++documentos;
  }
  return documentos;
}

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv, zbt::ui::Answer::Yes);
  const QString base = QStringLiteral("zbt_bench_ventas_marca");
  zbt::ado::ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  const auto sesion = zbt::bench::EmpresaContenedores(ed, cn, base, kDatos);
  if (!sesion) return 1;
  sesion->SucursalActiva = 1;
  QTemporaryDir carpeta;
  EstadoFacturacion estado;

  // EXPLAIN of the availability: the keys of the two item tables.
  QStringList claves;
  if (const auto ex = ed.OpenRS(QStringLiteral("EXPLAIN ") + Clic(estado, 1).first(), 1, 3))
    for (ex->moveFirst(); !ex->eof(); ex->moveNext())
      claves << ex->value(QStringLiteral("table")).toString() + u'=' + ex->value(QStringLiteral("key")).toString();

  const QString clics = carpeta.filePath(QStringLiteral("clics.sql"));
  QStringList sentencias;
  for (int m = 1; m <= kClics; ++m) sentencias << Clic(estado, m);
  if (!zbt::bench::EscribirGuion(clics, sentencias)) return 2;
  frmFacturacionEsp ventana;
  ventana.RecibirContexto(ContextoVentana{sesion, &ed, nullptr, std::make_shared<zbt::app::cAplicacion>(), nullptr});
  ventana.Estado().SalidaActiva = QStringLiteral("B-1");
  ventana.show();
  const zbt::bench::Turnos clic = zbt::bench::EnTurnos(
      kRondas, [&] { return Clics(ventana); }, [&] { return zbt::bench::Cliente(base, {}, clics) / kClics; });
  if (*std::min_element(clic.programa.begin(), clic.programa.end()) < 0) return 3;

  std::vector<double> fvPrograma, fvCliente;
  const QString guion = carpeta.filePath(QStringLiteral("nuevafv.sql"));
  const QString conexion = ed.Formula(QStringLiteral("SELECT CONNECTION_ID()")).toString();
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    if (!zbt::bench::Ejecutar(ed, kReponer)) return 4;
    int documentos = 0;
    const auto nueva = [&] {
      QElapsedTimer t;
      t.start();
      documentos = NuevaFV(ed, *sesion, estado);
      fvPrograma.push_back(Ms(t));
    };
    // The first run's statements, from the server's general log, are the client's script.
    if (vuelta > 0) nueva();
    else if (zbt::bench::RegistrarSentencias(ed, guion, nueva, conexion) <= 0) return 5;
    const long items = ed.Formula(QStringLiteral("SELECT COUNT(*) FROM itemssalidas WHERE IdSalida NOT LIKE 'S-%'")).toLongLong();
    if (documentos != kFilasFV / kMaxItems || items != kFilasFV) {
      std::fprintf(stderr, "nueva fv: %d documentos, %ld items\n", documentos, items);
      return 6;
    }
    if (!zbt::bench::Ejecutar(ed, kReponer)) return 4;
    fvCliente.push_back(zbt::bench::Cliente(base, {}, guion, {QStringLiteral("--force")}));
    if (!zbt::bench::Ejecutar(ed, kReponer)) return 4;
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));

  const double razonFV = Mediana(fvPrograma) / Mediana(fvCliente);
  std::printf("explain: %s\n", qPrintable(claves.join(QStringLiteral(" "))));
  for (int i = 0; i < kRondas; ++i)
    std::printf("round_%d: brand click %.2f ms (client %.2f ms)\n", i + 1, clic.programa[i], clic.cliente[i]);
  for (int i = 0; i < kVueltas; ++i)
    std::printf("run_%d: nueva fv %.1f ms (client %.1f ms)\n", i + 1, fvPrograma[i], fvCliente[i]);
  std::printf("brand_click_median: %.2f ms\n", clic.Programa());
  std::printf("brand_click_client_median: %.2f ms\n", clic.Cliente());
  std::printf("brand_click_ratio: %.2f (median of the rounds' own ratios)\n", clic.RazonPorRonda());
  std::printf("nueva_fv_median: %.1f ms\n", Mediana(fvPrograma));
  std::printf("nueva_fv_ratio: %.2f\n", razonFV);
  return clic.RazonPorRonda() <= 1.2 && razonFV <= 1.5 ? 0 : 7;
}
