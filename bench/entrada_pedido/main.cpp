// An entry made from a 2,000-line supplier order: the program's whole write
// (key, number, header and lines in one transaction, up to its commit)
// against the mariadb client replaying in one session the statements that
// connection sent (its BEGIN and COMMIT included). Each run starts with no
// entry; the median of three rounds of each is compared.
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/EntradaPedido.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/RegistroServidor.h"
#include "bench/support/ServidorBench.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::ZbtADO;
using zbt::bench::Ejecutar;

namespace {

const QString kBase = QStringLiteral("zbt_bench_entrada_pedido");
constexpr int kRondas = 3;
constexpr int kLineas = 2000;

const QStringList kDatos{
    QStringLiteral("INSERT INTO productos (IdProd, NomProd, Med1, Med2, Med3) SELECT CONCAT('P', LPAD(seq, 5, '0')), "
                   "CONCAT('Producto ', seq), 10 + seq MOD 30, 5 + seq MOD 20, 2.5 FROM seq_1_to_20000"),
    QStringLiteral("INSERT IGNORE INTO comprobantes (IdComprobante, Descripcion, Modulo, SubModulo) VALUES ('IM', 'INGRESO', 1, "
                   "'ENTRADAS')"),
    QStringLiteral("INSERT IGNORE INTO comprobantes_consec (Comprobante, Sucursal, ValorInicial, ValorActual) VALUES ('IM', 1, 1, 0)"),
    QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero) VALUES ('PED-1', 'PP', '1', 'PRV')"),
    QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, CantCajas, UndEmp, CostoUS) "
                   "SELECT CONCAT('PED-1-', seq), 'PED-1', seq, CONCAT('P', LPAD(1 + (seq * 7) MOD 20000, 5, '0')), "
                   "1 + seq MOD 12, 6, 12.5 + seq MOD 100 FROM seq_1_to_2000"),
    QStringLiteral("ANALYZE TABLE productos, itemsentradas, documentosentrada"),
};

// Spares the order PED-1 and its lines, the source of the entry, and removes what a run added to
// these three tables. The counter in comprobantes_consec is not put back.
const QStringList kRestaurar{
    QStringLiteral("DELETE FROM itemsentradas WHERE DocRelacionado <> 'PED-1'"),
    QStringLiteral("DELETE FROM documentosentrada WHERE IdDocEnt <> 'PED-1'"),
    QStringLiteral("DELETE FROM documentos WHERE Tabla = 'documentosentrada'"),
};

// The order's lines as the panel's command reads them.
EntradaPedido Pedido(ZbtADO& ed) {
  EntradaPedido e;
  e.TipoDocumento = QStringLiteral("IM");
  e.Bodega = 0;
  e.Sucursal = 1;
  e.Tercero = QStringLiteral("PRV");
  // The inner join drops a line whose product is missing; main notices that by the line count.
  const auto rs = ed.OpenRS(QStringLiteral("SELECT i.CodProducto, i.CantCajas, i.UndEmp, i.CostoUS, p.Med1, p.Med2, p.Med3, "
                                           "IdEntrada FROM itemsentradas i JOIN productos p ON i.CodProducto = p.IdProd "
                                           "WHERE DocRelacionado = 'PED-1' ORDER BY i.Orden"));
  // The braces give the line's values by position, so this list has to follow the declared order.
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    e.Lineas.push_back({rs->value(u"CodProducto"), rs->value(u"CantCajas"), rs->value(u"UndEmp"), rs->value(u"CostoUS"),
                        rs->value(u"Med1"), rs->value(u"Med2"), rs->value(u"Med3"), {}, rs->value(u"IdEntrada"), {}});
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv, zbt::ui::Answer::Ok);
  // Two connections divide the work: registro builds the company, resets it and captures the log,
  // while ed reads the order and writes the entry, which keeps the resets out of the recorded
  // statements. ed opens on kBase only after EmpresaNueva has run.
  ZbtADO registro;
  zbt::ado::ConexionPtr cnRegistro;
  if (!zbt::bench::Preparar(registro, cnRegistro, QStringLiteral("mysql"), {})) return 1;
  if (!zbt::bench::EmpresaNueva(registro, kBase, OpcionesEmpresa{}, kDatos)) return 2;
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, kBase, {})) return 1;
  Sesion s(&ed);
  s.MesActivo = QStringLiteral("2612");
  s.FechaPrograma = QDate(2026, 12, 16);
  s.UsuarioActivo = QStringLiteral("GERENTE");
  s.PuestoActivo = 0;
  s.SucursalActiva = 1;
  s.CajaActiva = 1;
  s.PrefijoDocumentos = QStringLiteral("01");
  // Read once, outside the timings, and reused by each run, since kRestaurar leaves its source
  // lines in place.
  const EntradaPedido e = Pedido(ed);
  if (int(e.Lineas.size()) != kLineas) return 3;

  QTemporaryDir dir;
  const QString guion = dir.filePath(QStringLiteral("entrada.sql"));
  if (!Ejecutar(registro, kRestaurar)) return 3;
  ResultadoEntrada r;
  // This untimed run yields the script that the client replays in each round. The lambda keeps the
  // outcome in r for the check below, and the connection id singles out what ed sent.
  const long sentencias = zbt::bench::RegistrarSentencias(
      registro, guion, [&] { r = GrabarEntradaPedido(ed, s, e); }, ed.ConectionID());
  // kRestaurar ran just before, so lines outside PED-1 belong to the new entry: a full write gives
  // exactly 2,000.
  const long escritas =
      registro.Formula(QStringLiteral("SELECT COUNT(*) FROM `%1`.itemsentradas WHERE DocRelacionado <> 'PED-1'").arg(kBase))
          .toLongLong();
  if (r.Falla != FallaEntrada::Ninguna || escritas != kLineas) {
    std::fprintf(stderr, "entry failed: %s (%ld lines)\n", qPrintable(r.Detalle), escritas);
    return 4;
  }

  std::vector<double> programa, cliente;
  for (int i = 0; i < kRondas; ++i) {
    if (!Ejecutar(registro, kRestaurar)) return 3;
    QElapsedTimer t;
    t.start();
    if (GrabarEntradaPedido(ed, s, e).Falla != FallaEntrada::Ninguna) return 4;
    programa.push_back(zbt::bench::Ms(t));
    // The script adds the recorded entry again, so the one just written has to go first.
    if (!Ejecutar(registro, kRestaurar)) return 3;
    cliente.push_back(zbt::bench::ClienteArchivo(kBase, guion));
  }
  registro.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  const double p = zbt::bench::Mediana(programa), c = zbt::bench::Mediana(cliente);
  const double razon = p / c;
  std::printf("order_lines: %d\n", kLineas);
  std::printf("statements: %ld\n", sentencias);
  std::printf("entry_to_commit: %.0f ms\n", p);
  std::printf("client_replay: %.0f ms\n", c);
  std::printf("ratio: %.2f\n", razon);
  // The unrounded ratio decides: 450 ms against 300 ms is 1.5 and passes, while 1.504 prints as
  // 1.50 and still exits with 6.
  return razon <= 1.5 ? 0 : 6;
}
