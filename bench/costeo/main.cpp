// The weighted costing of a 1,000-line purchase over 50,000 products with
// 500,000 stock rows: the whole costing and how long its transaction holds
// the rows it writes (from the server's log of one run), against the mariadb client replaying in one session
// the statements the costing sent (its start included); the server's own
// procedure 01_Act_Cos costing the same purchase is reported beside them.
// Each run starts from the same costs and marks.
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/CosteoCompra.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/RegistroServidor.h"
#include "bench/support/ServidorBench.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::ZbtADO;
using zbt::bench::Ejecutar;

namespace {

const QString kBase = QStringLiteral("zbt_bench_costeo");
constexpr int kRondas = 3;

const QStringList kDatos{
    QStringLiteral("INSERT INTO productos (IdProd, NomProd, Origen, IVA) SELECT CONCAT('P', LPAD(seq, 5, '0')), "
                   "CONCAT('Producto ', seq), 'NAL', seq MOD 2 FROM seq_1_to_50000"),
    QStringLiteral("INSERT INTO costos (CodProducto, CostoBase, Impuesto, Gasto, DescFN) SELECT CONCAT('P', LPAD(seq, 5, "
                   "'0')), 10 + seq MOD 90, 1.9, 0.5, 0.1 FROM seq_1_to_50000"),
    // Ten workstations, each product's stock in its month of this year.
    QStringLiteral("INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) SELECT p.seq, "
                   "CONCAT('26', LPAD(1 + (q.seq + p.seq) MOD 3, 2, '0')), CONCAT('P', LPAD(q.seq, 5, '0')), "
                   "10 + q.seq MOD 40, q.seq MOD 7 FROM seq_0_to_9 p JOIN seq_1_to_50000 q"),
    QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, Flete, DtoFin, MetodoGasto) "
                   "VALUES ('BENCH-1', 'FC', '1', '2026-03-10', 125000, 0.02, 'PORCENTAJE')"),
    QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, AfectoCosto) "
                   "SELECT CONCAT('BENCH-1-', seq), 'BENCH-1', seq, CONCAT('P', LPAD(1 + (seq * 47) MOD 50000, 5, '0')), "
                   "1 + seq MOD 25, 5 + seq MOD 300, 0 FROM seq_1_to_1000"),
    QStringLiteral("CREATE TABLE bk_costos AS SELECT * FROM costos"),
    QStringLiteral("CREATE TABLE bk_items AS SELECT * FROM itemsentradas"),
    QStringLiteral("CREATE TABLE bk_doc AS SELECT * FROM documentosentrada"),
    QStringLiteral("ANALYZE TABLE productos, costos, existencias, itemsentradas"),
};

// Back to the costs and marks before any costing.
const QStringList kRestaurar{
    QStringLiteral("DELETE FROM costos"), QStringLiteral("INSERT INTO costos SELECT * FROM bk_costos"),
    QStringLiteral("DELETE FROM itemsentradas"), QStringLiteral("INSERT INTO itemsentradas SELECT * FROM bk_items"),
    QStringLiteral("DELETE FROM documentosentrada"), QStringLiteral("INSERT INTO documentosentrada SELECT * FROM bk_doc"),
};

// Nobody at the keyboard who says "si" to the costing.
class DialogosCosteo : public zbt::bench::DialogosBench {
 public:
  DialogosCosteo() : DialogosBench(zbt::ui::Answer::Yes) {}
  QString inputBox(const QString&, const QString&, const QString&) override { return QStringLiteral("si"); }
};

bool Costear(ZbtADO& ed, Sesion& s) {
  CompraACostear c{ed, s};
  c.IdDoc = QStringLiteral("BENCH-1");
  c.Fecha = QStringLiteral("2026-03-10");
  c.MetodoGasto = QStringLiteral("PORCENTAJE");
  c.TipoDoc = QStringLiteral("FC");
  c.OrigenCompra = QStringLiteral("NAL");
  c.MostrarFlete = [](const QString&) {};
  return CostearCompra(ModoCosteo::Ponderar, c);
}

// The milliseconds between the costing's BEGIN and its COMMIT as the server
// took them, from the general log of the last run.
double Retencion(ZbtADO& registro) {
  const QString sentencia = QStringLiteral(
      "(SELECT event_time t, TRIM(TRAILING ';' FROM CONVERT(argument USING utf8mb4)) a FROM mysql.general_log WHERE "
      "command_type = 'Query' AND thread_id <> CONNECTION_ID())");
  const QVariant ms = registro.Formula(
      QStringLiteral("SELECT TIMESTAMPDIFF(MICROSECOND, (SELECT MAX(t) FROM %1 b WHERE a IN ('BEGIN', 'START TRANSACTION') "
                     "AND t <= c.fin), c.fin) / 1000 FROM (SELECT MAX(t) fin FROM %1 x WHERE a = 'COMMIT') c")
          .arg(sentencia));
  return ms.toDouble();
}

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv, zbt::ui::Answer::Yes);
  DialogosCosteo dialogos;
  zbt::ui::installDialogs(&dialogos);
  ZbtADO registro;
  zbt::ado::ConexionPtr cnRegistro;
  if (!zbt::bench::Preparar(registro, cnRegistro, QStringLiteral("mysql"), {})) return 1;
  if (!zbt::bench::EmpresaNueva(registro, kBase, OpcionesEmpresa{}, kDatos)) return 2;
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, kBase, {})) return 1;
  Sesion s(&ed);
  s.MesActivo = QStringLiteral("2603");
  s.RegimenEmpresa = QStringLiteral("COMUN");
  s.UsuarioActivo = QStringLiteral("GERENTE");
  s.NivelUsuario = 5;
  s.PuestoActivo = 1;
  s.SucursalActiva = 1;
  const long existencias = registro.Formula(QStringLiteral("SELECT COUNT(*) FROM existencias")).toLongLong();

  // The statements of one costing, and how long its transaction held.
  QTemporaryDir dir;
  const QString guion = dir.filePath(QStringLiteral("costeo.sql"));
  if (!Ejecutar(registro, kRestaurar)) return 3;
  bool ok = true;
  double retencion = 0, registrada = 0;
  const long sentencias = zbt::bench::RegistrarSentencias(registro, guion, [&] {
    QElapsedTimer t;
    t.start();
    ok = Costear(ed, s);
    registrada = zbt::bench::Ms(t);
    registro.ExecuteSQL(QStringLiteral("SET GLOBAL general_log = 0"));
    retencion = Retencion(registro);
  });
  const long costeados =
      registro.Formula(QStringLiteral("SELECT COUNT(*) FROM itemsentradas WHERE AfectoCosto = -1")).toLongLong();
  if (!ok || costeados != 1000) {
    std::fprintf(stderr, "costing failed: %s (%ld items costed)\n", qPrintable(dialogos.ultimo), costeados);
    return 4;
  }

  std::vector<double> programa, cliente, procedimiento;
  for (int r = 0; r < kRondas; ++r) {
    if (!Ejecutar(registro, kRestaurar)) return 3;
    QElapsedTimer t;
    t.start();
    if (!Costear(ed, s)) return 4;
    programa.push_back(zbt::bench::Ms(t));
    if (!Ejecutar(registro, kRestaurar)) return 3;
    cliente.push_back(zbt::bench::ClienteArchivo(kBase, guion));
    if (!Ejecutar(registro, kRestaurar)) return 3;
    t.restart();
    if (!ed.ExecuteSQL(QStringLiteral("CALL 01_Act_Cos('BENCH-1', 0, 2)"))) return 5;
    procedimiento.push_back(zbt::bench::Ms(t));
  }
  registro.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  const double p = zbt::bench::Mediana(programa), c = zbt::bench::Mediana(cliente);
  const double razon = p / c;
  std::printf("products: 50000\n");
  std::printf("stock_rows: %ld\n", existencias);
  std::printf("purchase_lines: 1000\n");
  std::printf("statements: %ld\n", sentencias);
  std::printf("costing: %.0f ms\n", p);
  // The hold is read off the logged run, which the log slows down: its
  // share of that run is what carries over.
  std::printf("costing_logged: %.0f ms\n", registrada);
  std::printf("transaction_held_logged: %.0f ms\n", retencion);
  std::printf("transaction_share: %.0f %%\n", 100.0 * retencion / registrada);
  std::printf("client_replay: %.0f ms\n", c);
  std::printf("procedure_01_Act_Cos: %.0f ms\n", zbt::bench::Mediana(procedimiento));
  std::printf("ratio: %.2f\n", razon);
  return razon <= 1.5 ? 0 : 6;
}
