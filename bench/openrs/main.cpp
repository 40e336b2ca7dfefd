// OpenRS of 200,000 rows of 20 columns against the mariadb client reading the
// same rows (--batch --quick, output thrown away). Prints the ratio of the
// two times and the memory the recordset takes per row.
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "bench/support/ServidorBench.h"

using zbt::ado::ZbtADO;

namespace {

// Measures how long the data environment takes to read a wide table into a recordset, with the
// command-line client reading the same query as the yardstick. The table is generated on the
// server, then the two readers alternate on it and the fastest time of each is kept. A read that
// fails or brings the wrong number of rows ends the run with code 2 before any figure is printed.
constexpr int kFilas = 200000;

// Values are computed from seq, so each run reads the same data. The columns mix types and Nulls:
// nota is Null unless seq is a multiple of 5, so row 10 has text and row 11 has none.
const QStringList kTabla{
    QStringLiteral("DROP TABLE IF EXISTS banco"),
    QStringLiteral("CREATE TABLE banco (id INT PRIMARY KEY, codigo VARCHAR(20), nombre VARCHAR(60), marca VARCHAR(30), "
                   "referencia VARCHAR(30), categoria VARCHAR(10), cant DECIMAL(12,2), precio DECIMAL(19,4), "
                   "costo DOUBLE, iva DECIMAL(5,2), alta DATE, modificado DATETIME, activo TINYINT(1), "
                   "puesto SMALLINT, existencia DOUBLE, unidad VARCHAR(10), nota VARCHAR(100), "
                   "orden BIGINT, tercero VARCHAR(20), mes CHAR(4)) ENGINE=InnoDB"),
    QStringLiteral("INSERT INTO banco SELECT seq, CONCAT('P', seq), CONCAT('Producto numero ', seq), 'Marca', "
                   "CONCAT('REF-', seq MOD 977), CONCAT('C', seq MOD 13), seq MOD 100 + 0.5, seq * 1.25, seq / 7, 19, "
                   "'2024-01-01' + INTERVAL (seq MOD 365) DAY, '2024-01-01 08:00:00' + INTERVAL seq SECOND, "
                   "IF(seq MOD 2, -1, 0), seq MOD 9, seq / 3, 'UND', IF(seq MOD 5, NULL, 'nota de prueba'), seq * 1000, "
                   "CONCAT('T', seq MOD 5000), '2401' FROM seq_1_to_%1")
        .arg(kFilas),
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString base = QStringLiteral("zbt_bench_openrs");
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, base, kTabla)) return 1;
  const QString sql = QStringLiteral("SELECT * FROM banco");

  // Starts above any real time, so the first round always replaces it.
  double mejorRs = 1e18, mejorCliente = 1e18;
  qsizetype memoria = 0;
  for (int vuelta = 0; vuelta < 5; ++vuelta) {  // the best of five of each, interleaved
    QElapsedTimer t;
    t.start();
    auto rs = ed.OpenRS(sql, 1, 3, false, true);
    const double ms = t.nsecsElapsed() / 1e6;
    // Checked after the time is taken but before it is kept, so a short read cannot pass for a
    // fast one.
    if (!rs || rs->recordCount() != kFilas) return 2;
    mejorRs = std::min(mejorRs, ms);
    // Each round overwrites this; the rows are the same, so the last value serves for the table.
    memoria = rs->memoryUsage();

    mejorCliente = std::min(mejorCliente, zbt::bench::Cliente(base, sql));
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));
  std::printf("openrs_ms: %.1f ms\n", mejorRs);
  std::printf("mariadb_client_ms: %.1f ms\n", mejorCliente);
  std::printf("openrs_vs_client: %.2f ratio\n", mejorRs / mejorCliente);
  // The cast keeps the fraction: 50,100,000 bytes over 200,000 rows is 250.5, where whole-number
  // division would give 250.
  std::printf("memory_per_row: %.1f bytes\n", double(memoria) / kFilas);
  return 0;
}
