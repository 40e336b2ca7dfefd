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
#include "bench/support/Arranque.h"
#include "bench/support/ServidorBench.h"
#include "bench/support/TablaItems.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::ZbtADO;
using zbt::bench::Ms;

namespace {

constexpr int kFilas = 200000;

}  // namespace

int main(int argc, char** argv) {
  zbt::bench::Arranque inicio(argc, argv);
  const QString base = QStringLiteral("zbt_bench_sqleditor");
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, base, zbt::bench::SentenciasItems(kFilas))) return 1;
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
