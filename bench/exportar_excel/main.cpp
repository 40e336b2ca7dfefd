// ExportarExcel of 50,000 ledger rows of seven columns (text, amounts, dates,
// flags and nulls) into a new workbook: the best of three runs.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

#include "bench/support/Arranque.h"
#include "bench/support/ServidorBench.h"

namespace {

constexpr int kFilas = 50000;

// Each column is derived from seq, so the data is the same in every run. Row 14 gets Cuenta
// 000014, Debito 17.50, Fecha 2024-01-15, Ok 0 and a null Concepto, as 14 is a multiple of 7.
const QStringList kTabla{
    QStringLiteral("DROP TABLE IF EXISTS diario"),
    QStringLiteral("CREATE TABLE diario (Asiento INT PRIMARY KEY, Cuenta VARCHAR(20), Debito DECIMAL(14,2), "
                   "Fecha DATE, Registro DATETIME, Ok TINYINT(1), Concepto VARCHAR(60) NULL) ENGINE=InnoDB"),
    QStringLiteral("INSERT INTO diario SELECT seq, LPAD(seq MOD 9000, 6, '0'), seq * 1.25, "
                   "'2024-01-01' + INTERVAL (seq MOD 366) DAY, '2024-01-01 08:30:00' + INTERVAL seq MINUTE, "
                   "seq MOD 2, IF(seq MOD 7 = 0, NULL, CONCAT('Pago ', seq)) FROM seq_1_to_%1")
        .arg(kFilas),
};

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque arranque(argc, argv);
  const QString base = QStringLiteral("zbt_bench_exportar_excel");
  zbt::ado::ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, base, kTabla)) return 1;
  // The recordset is opened once, before the timer, and serves all three exports, so the query's
  // time stays out of the figure.
  auto rs = ed.OpenRS(QStringLiteral("SELECT * FROM diario ORDER BY Asiento"), 1, 3, false, true);
  if (!rs || rs->recordCount() != kFilas) return 2;
  QTemporaryDir carpeta;
  double mejor = 1e18;
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    // A new name each round, diario0 to diario2, means no export meets the file of an earlier one.
    // The name carries no extension; the check below expects .xlsx added to it.
    arranque.dialogos.guardarEn = carpeta.filePath(QStringLiteral("diario%1").arg(vuelta));
    QElapsedTimer t;
    t.start();
    if (!ed.ExportarExcel(rs, false, QString())) return 3;
    mejor = std::min(mejor, zbt::bench::Ms(t));
    if (!QFileInfo::exists(arranque.dialogos.guardarEn + QStringLiteral(".xlsx"))) return 4;
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));
  std::printf("exportar_excel_50000_rows: %.1f ms\n", mejor);
  return 0;
}
