// The SQL editor showing a query of 200,000 rows of 20 columns in its grid
// ("Ejecutar Seleccion": the statement run, the rows fetched, the grid bound
// and painted) against the mariadb client running the same statement with
// --batch --quick in the same run; target: at most 1.5 times the client.
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTableView>

#include <algorithm>
#include <cstdio>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/scripts/frmClienteSQL.h"
#include "bench/support/DialogosBench.h"
#include "bench/support/ServidorBench.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::ZbtADO;

namespace {

constexpr int kFilas = 200000;

QStringList Sentencias() {
  return {
      QStringLiteral("DROP TABLE IF EXISTS items"),
      QStringLiteral("CREATE TABLE items (id INT PRIMARY KEY, codigo VARCHAR(20), nombre VARCHAR(60), marca VARCHAR(30), "
                     "referencia VARCHAR(30), categoria VARCHAR(10), cant DECIMAL(12,2), precio DECIMAL(19,4), "
                     "costo DOUBLE, iva DECIMAL(5,2), alta DATE, modificado DATETIME, activo TINYINT(1), "
                     "puesto SMALLINT, existencia DOUBLE, unidad VARCHAR(10), nota VARCHAR(100), "
                     "orden BIGINT, tercero VARCHAR(20), mes CHAR(4)) ENGINE=InnoDB"),
      QStringLiteral("INSERT INTO items SELECT seq, CONCAT('P', seq), CONCAT('Producto numero ', seq), 'Marca', "
                     "CONCAT('REF-', seq MOD 977), CONCAT('C', seq MOD 13), seq MOD 100 + 0.5, seq * 1.25, seq / 7, 19, "
                     "'2024-01-01' + INTERVAL (seq MOD 365) DAY, '2024-01-01 08:00:00' + INTERVAL seq SECOND, "
                     "IF(seq MOD 2, -1, 0), seq MOD 9, seq / 3, 'UND', IF(seq MOD 5, NULL, 'nota de prueba'), seq * 1000, "
                     "CONCAT('T', seq MOD 5000), '2401' FROM seq_1_to_%1")
          .arg(kFilas),
  };
}

double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  zbt::bench::DialogosBench dialogos;
  zbt::ui::installDialogs(&dialogos);
  const QString base = QStringLiteral("zbt_bench_sqleditor");
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, base, Sentencias())) return 1;
  const QString sql = QStringLiteral("SELECT * FROM items");

  frmClienteSQL editor;
  editor.RecibirContexto({nullptr, &ed, nullptr});
  editor.resize(1200, 800);
  editor.show();
  QApplication::processEvents();
  double mejorEditor = 1e18, mejorCliente = 1e18;
  for (int vuelta = 0; vuelta < 3; ++vuelta) {  // the best of three of each, interleaved
    mejorCliente = std::min(mejorCliente, zbt::bench::Cliente(base, sql));
    QString sentencia = sql, resultado;
    QElapsedTimer t;
    t.start();
    if (!editor.ExecuteSentencia(sentencia, resultado)) return 2;
    editor.Rejilla()->viewport()->repaint();
    mejorEditor = std::min(mejorEditor, Ms(t));
    if (editor.Rejilla()->model()->rowCount() != kFilas || editor.Rejilla()->model()->columnCount() != 20) return 3;
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));
  std::printf("editor_200000x20: %.1f ms\n", mejorEditor);
  std::printf("mariadb_batch_quick_200000x20: %.1f ms\n", mejorCliente);
  std::printf("editor_vs_client: %.2f ratio\n", mejorEditor / mejorCliente);
  return 0;
}
