// The closing of results over 3,000 result accounts (1,500 of income and
// 1,500 of expenses, each with a balance in the month) on one data
// environment. Beside it, the very statements the closing sent (from the
// server's general log) replayed by the mariadb client in one session, on
// the same data put back as it was.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

#include "ZerbatSQL/accounting/CierreResultados.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "bench/support/DialogosBench.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/RegistroServidor.h"
#include "bench/support/ServidorBench.h"

using zbt::ado::ZbtADO;
namespace bench = zbt::bench;

namespace {

constexpr int kCuentas = 3000;
const QString kBase = QStringLiteral("zbt_bench_cierre");

QStringList Saldos() {
  return {
      QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Sucursal, Concepto) "
                     "VALUES ('M-1', 'NC', '1', '2024-03-10', '2403', 1, 'Movimientos del mes')"),
      QStringLiteral("INSERT INTO diario (Asiento, CodTransaccion, Orden, Cuenta, Debito, Credito) SELECT CONCAT('M-1-', seq), "
                     "'M-1', seq, CONCAT(IF(seq MOD 2 = 0, '41', '51'), LPAD(seq, 4, '0')), IF(seq MOD 2 = 0, 0, 100 + seq), "
                     "IF(seq MOD 2 = 0, 150 + seq, 0) FROM seq_1_to_%1")
          .arg(kCuentas),
  };
}

// The lines go first, because they are found through their transaction; with that deleted, the
// join would match nothing. The seeded movements are of type NC and stay.
const QStringList kDeshacer{QStringLiteral("DELETE d FROM diario d JOIN transacciones t ON t.IdTransaccion = d.CodTransaccion "
                                           "WHERE t.TipoComprobante = 'CR'"),
                            QStringLiteral("DELETE FROM transacciones WHERE TipoComprobante = 'CR'")};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The installer gets a pointer to this local object, so it is declared here to outlive both
  // closings.
  bench::DialogosBench dialogos;
  zbt::ui::installDialogs(&dialogos);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!bench::Preparar(ed, cn, QStringLiteral("mysql"), {}) ||
      !bench::EmpresaNueva(ed, kBase, OpcionesEmpresa{2024, false}, Saldos()))
    return 1;
  Sesion s(&ed);
  // Branch and month match the seeded transaction, and the program date is the last day of that
  // month.
  s.SucursalActiva = 1;
  s.CajaActiva = 1;
  s.MesActivo = QStringLiteral("2403");
  s.PrefijoDocumentos = QStringLiteral("B");
  s.FechaPrograma = QDate(2024, 3, 31);

  ZbtADO registro;  // reads the server's log, outside it
  zbt::ado::ConexionPtr cnRegistro;
  bench::Preparar(registro, cnRegistro, kBase, {});

  bool cerrado = false;
  QElapsedTimer t;
  t.start();
  cerrado = CerrarResultados(ed, s, InventariosCierre{});
  const double msCierre = t.nsecsElapsed() / 1e6;
  // Both figures are read after the clock stops and before the undo, which deletes the rows they
  // count. The sum is 0 when the closing's debits equal its credits.
  const QString lineas = ed.Formula(QStringLiteral("(SELECT COUNT(*) FROM diario d JOIN transacciones x ON x.IdTransaccion = "
                                                   "d.CodTransaccion WHERE x.TipoComprobante = 'CR')"))
                             .toString();
  const QString saldo = ed.Formula(QStringLiteral("(SELECT SUM(d.Debito - d.Credito) FROM diario d JOIN transacciones x ON "
                                                  "x.IdTransaccion = d.CodTransaccion WHERE x.TipoComprobante = 'CR')"))
                            .toString();
  // Puts the data back so that the recorded closing starts from the same balances as the timed
  // one.
  for (const QString& sql : kDeshacer) ed.ExecuteSQL(sql);
  QTemporaryDir carpeta;
  const QString ruta = carpeta.filePath(QStringLiteral("sentencias.sql"));
  // This second closing only supplies the statements; its time and result are not used, so logging
  // does not weigh on the figure printed for the closing.
  const long sentencias = bench::RegistrarSentencias(registro, ruta, [&] { CerrarResultados(ed, s, InventariosCierre{}); });
  // Undone again, or the replay would run on a month that already holds closing entries.
  for (const QString& sql : kDeshacer) ed.ExecuteSQL(sql);
  const double msCliente = bench::ClienteArchivo(kBase, ruta);

  std::printf("closed: %s, lines: %s, balance: %s, statements: %ld\n", cerrado ? "yes" : "no", qPrintable(lineas),
              qPrintable(saldo), sentencias);
  std::printf("cierre_ms: %.0f ms\n", msCierre);
  std::printf("cierre_client_replay_ms: %.0f ms\n", msCliente);
  // Above 1 the closing took longer than its bare statements. The ratio is only reported; the exit
  // code depends on whether the first closing succeeded.
  std::printf("cierre_vs_client: %.2f x\n", msCierre / msCliente);
  registro.ExecuteSQL(QStringLiteral("DROP DATABASE ") + kBase);
  return cerrado ? 0 : 1;
}
