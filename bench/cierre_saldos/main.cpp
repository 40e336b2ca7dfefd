// The balances of a generated year carried into the new one, each module
// timed: 20,000 products with stock at 10 workstations (200,000 opening
// items), 200,000 journal lines over 3 branches of which 50,000 are open
// receivable lines. The opening stock is set beside the mariadb client
// running the same item INSERTs, one per item, from one script (its start
// included) in the same run.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "ZerbatSQL/backup/cCrearBD.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/ServidorBench.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"

using zbt::ado::ZbtADO;
using zbt::bench::Ejecutar;

namespace {

// Creates two companies on one connection, fills the source with a year of movements, copies the
// master rows across and lets one cCrearBD object carry the three modules in turn. The opening
// items found in the new year afterwards are read back, turned into a script of INSERTs, deleted
// and loaded again by the client, so both times concern the same rows. Any warning from a module
// stops the run. In a completed run the inventory ratio alone decides the exit code; the other two
// times are just printed.
const QString kOrigen = QStringLiteral("zbt_bench_cierre2010");
const QString kDestino = QStringLiteral("zbt_bench_cierre2011");

// The closing year, generated on the server.
const QStringList kAnio{
    QStringLiteral("INSERT INTO sucursales (IdSucursal, Nombre, Prefijo, Empresa) VALUES (2, 'Norte', '2', '01'), "
                   "(3, 'Sur', '3', '01')"),
    QStringLiteral("INSERT IGNORE INTO comprobantes_consec (Comprobante, Sucursal, ValorInicial, ValorActual) SELECT "
                   "IdComprobante, s.IdSucursal, 1, 0 FROM comprobantes, sucursales s"),
    QStringLiteral("INSERT INTO puestos (IdPuesto, Nombre, Sucursal, CentroCostos) SELECT seq, CONCAT('Puesto ', seq), "
                   "1 + seq MOD 3, 10 FROM seq_1_to_9"),
    QStringLiteral("INSERT INTO productos (IdProd, NomProd) SELECT CONCAT('P', LPAD(seq, 5, '0')), CONCAT('Producto ', "
                   "seq) FROM seq_1_to_20000"),
    QStringLiteral("INSERT INTO costos (CodProducto, CostoBase) SELECT CONCAT('P', LPAD(seq, 5, '0')), seq / 7 FROM "
                   "seq_1_to_20000 WHERE seq MOD 20 <> 0"),
    QStringLiteral("INSERT INTO existencias (Puesto, Mes, CodProducto, EntraPAP, SalidPAP) SELECT p.seq, '1006', "
                   "CONCAT('P', LPAD(q.seq, 5, '0')), 1 + q.seq MOD 50, (q.seq + p.seq) MOD 7 FROM seq_0_to_9 p JOIN "
                   "seq_1_to_20000 q"),
    QStringLiteral("INSERT INTO terceros (IdTercero, Nombre) SELECT CONCAT('T', seq), CONCAT('Cliente ', seq) FROM "
                   "seq_1_to_1000"),
    QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Sucursal, Mes, Ok) "
                   "SELECT CONCAT('B-', seq), 'NC', seq, '2010-06-30', 1 + seq MOD 3, '1006', -1 FROM seq_1_to_20000"),
    // 150,000 ledger lines, balanced in pairs, over accounts kept as a whole.
    QStringLiteral("INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito, Credito, Cambio) SELECT CONCAT('B-', "
                   "1 + (seq DIV 10) MOD 20000), CONCAT('L', seq), ELT(1 + seq MOD 6, '110505', '111005', '143501', "
                   "'240801', '310505', '413536'), IF(seq MOD 2, seq / 100, 0), IF(seq MOD 2, 0, (seq - 1) / 100), 1 "
                   "FROM seq_1_to_150000"),
    // 50,000 open receivable lines of 1,000 customers.
    QStringLiteral("INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Tercero, Debito, Credito, Cambio, Concepto, "
                   "EsPrincipal) SELECT CONCAT('B-', 1 + seq MOD 20000), CONCAT('C', seq), '130505', CONCAT('T', 1 + seq "
                   "MOD 1000), 100 + seq / 100, 0, 1, 'venta', -1 FROM seq_1_to_50000"),
};

bool Empresa(ZbtADO& ed, const QString& nombre) {
  OpcionesEmpresa opciones;
  opciones.anio = 2010;
  return zbt::bench::EmpresaNueva(ed, nombre, opciones);
}

double Segundos(QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

}  // namespace

int main(int argc, char** argv) {
  // Nobody at the keyboard: the crossing is run and every question accepted.
  zbt::bench::Arranque inicio(argc, argv, zbt::ui::Answer::Yes);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  // The connection starts on the server's own mysql database, which is there before either company
  // exists.
  if (!zbt::bench::Preparar(ed, cn, QStringLiteral("mysql"), {})) return 1;
  // The source company comes last because the statements of kAnio name no database and must land
  // in it; the unqualified SELECTs of the master copy below depend on the same order. The || stops
  // at the first failure.
  if (!Empresa(ed, kDestino) || !Empresa(ed, kOrigen) || !Ejecutar(ed, kAnio)) return 2;
  // The new year holds the master rows the close's export would have brought.
  if (!Ejecutar(ed, {QStringLiteral("INSERT IGNORE INTO `%1`.sucursales SELECT * FROM sucursales").arg(kDestino),
                     QStringLiteral("INSERT IGNORE INTO `%1`.comprobantes_consec SELECT * FROM comprobantes_consec").arg(kDestino),
                     QStringLiteral("INSERT IGNORE INTO `%1`.productos SELECT * FROM productos").arg(kDestino),
                     QStringLiteral("INSERT IGNORE INTO `%1`.terceros SELECT * FROM terceros").arg(kDestino)}))
    return 2;
  Sesion s(&ed);
  // Months are written as year and month, as in kAnio, where 2010-06-30 goes with '1006': the
  // session stands in December 2010, and 1000 sorts just before January, 1001.
  s.MesActivo = QStringLiteral("1012");
  s.MesCero = QStringLiteral("1000");
  s.SucursalActiva = 1;
  s.CajaActiva = 1;
  s.PrefijoDocumentos = QStringLiteral("A");

  cCrearBD cierre;
  cierre.ED_Origen = &ed;
  cierre.SesionCierre = &s;
  cierre.Usuario = zbt::bench::Env("ZBT_DB_USER", "root");
  cierre.PassWord = zbt::bench::Env("ZBT_DB_PASSWORD");
  cierre.Puerto = zbt::bench::Env("ZBT_DB_PORT", "3306");
  cierre.IPmaster = cierre.IPdestino = zbt::bench::Env("ZBT_DB_HOST", "127.0.0.1");
  cierre.NombreBdMaster = kOrigen;
  cierre.setNombreNuevaBD(kDestino);

  double modulo[3] = {};
  // The position ties each name to its time: the ratio at the end takes modulo[0], so INVENTARIO
  // has to stay first.
  const char* modulos[] = {"INVENTARIO", "CONTABILIDAD", "CARTERA"};
  for (int i = 0; i < 3; ++i) {
    QElapsedTimer t;
    t.start();
    cierre.ArrastrarSaldos(QLatin1String(modulos[i]));
    modulo[i] = Segundos(t);
    // A module that leaves any text here ends the run with 3, its name and the first 2000
    // characters of the text going to stderr.
    if (!cierre.Warnings.isEmpty()) {
      std::fprintf(stderr, "%s: %s\n", modulos[i], qPrintable(cierre.Warnings.left(2000)));
      return 3;
    }
  }

  // The same opening items through the client: one INSERT per item.
  const auto items = ed.OpenRS(QStringLiteral("SELECT CodProducto, Cant, ValorUnit, DocRelacionado, IdEntrada, Orden FROM "
                                              "`%1`.itemsentradas ORDER BY Orden").arg(kDestino));
  if (!items) return 4;
  const long totalItems = items->recordCount();
  QTemporaryDir dir;
  QFile guion(dir.filePath(QStringLiteral("items.sql")));
  if (!guion.open(QIODevice::WriteOnly)) return 4;
  // One transaction spares the client a commit for each INSERT, which would otherwise weigh on its
  // time under autocommit.
  guion.write("START TRANSACTION;\n");
  for (auto& f : zbt::recordset::eachRow(*items)) {
    QStringList v;
    // The six positions follow the column order of the SELECT above, and the INSERT below lists
    // the columns in that same order; a change to one has to be made in all three.
    for (int c = 0; c < 6; ++c) v << zbt::ado::Literal(f.value(c));
    guion.write(QStringLiteral("INSERT INTO itemsentradas (CodProducto, Cant, ValorUnit, DocRelacionado, IdEntrada, Orden) "
                               "VALUES (%1);\n").arg(v.join(QStringLiteral(", "))).toUtf8());
  }
  guion.write("COMMIT;\n");
  // Closing flushes what is still buffered, so the client reads the whole script, COMMIT included.
  guion.close();
  // The rows are in the script by now; they go so that the client loads into an empty table and
  // the count below covers its rows alone.
  if (!Ejecutar(ed, {QStringLiteral("DELETE FROM `%1`.itemsentradas").arg(kDestino)})) return 4;
  const double cliente = zbt::bench::Cliente(kDestino, {}, guion.fileName()) / 1000.0;
  const long cargados = ed.Formula(QStringLiteral("SELECT COUNT(*) FROM `%1`.itemsentradas").arg(kDestino)).toLongLong();

  const long lineas = ed.Formula(QStringLiteral("SELECT COUNT(*) FROM `%1`.diario").arg(kDestino)).toLongLong();
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kOrigen));
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kDestino));
  // Checked after both databases are dropped, so a short load is reported without leaving them on
  // the server.
  if (cargados != totalItems) return 4;

  // With 6.0 s for the module and 2.5 s for the client the ratio is 2.40 and the exit code 0; 8.0
  // s would give 3.20 and 5.
  const double razon = modulo[0] / cliente;
  std::printf("opening_items: %ld\n", totalItems);
  std::printf("carried_journal_lines: %ld\n", lineas);
  std::printf("inventario: %.2f s\n", modulo[0]);
  std::printf("contabilidad: %.2f s\n", modulo[1]);
  std::printf("cartera: %.2f s\n", modulo[2]);
  std::printf("client_item_inserts: %.2f s\n", cliente);
  std::printf("inventario_ratio: %.2f\n", razon);
  return razon <= 3.0 ? 0 : 5;
}
