// The editable grid's load of 100,000 rows of 20 columns against OpenRS of the
// same statement in the same run (the load's target is at most 1.5 times the
// open), and scrolling the loaded grid from top to bottom a page at a time,
// offscreen, each page painted at once (target for the slowest page: 16 ms;
// its CPU time and the 99th percentile are printed beside it, as a machine
// shared with other work stretches single pages).
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <vector>

#include "ZerbatSQL/controls/RejillaEsp.h"
#include "bench/support/Arranque.h"
#include "bench/support/ServidorBench.h"
#include "bench/support/TablaItems.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::ZbtADO;
using zbt::bench::Ms;

namespace {

constexpr int kFilas = 100000;

// CPU time of this thread: what a page costs the grid, whatever else the
// machine runs meanwhile.
double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString base = QStringLiteral("zbt_bench_grid");
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, base, zbt::bench::SentenciasItems(kFilas))) return 1;
  const QString sql = QStringLiteral("SELECT * FROM items");

  RejillaEsp rej;
  rej.resize(1200, 700);
  rej.show();
  QApplication::processEvents();
  double mejorAbrir = 1e18, mejorCargar = 1e18, mejorCopia = 1e18, mejorTotales = 1e18;
  for (int vuelta = 0; vuelta < 3; ++vuelta) {  // the best of three of each, interleaved
    QElapsedTimer t;
    t.start();
    auto rs = ed.OpenRS(sql, 1, 3, false, true);
    mejorAbrir = std::min(mejorAbrir, Ms(t));
    if (!rs || rs->recordCount() != kFilas) return 2;
    t.restart();
    rej.Cargar(rs);
    mejorCargar = std::min(mejorCargar, Ms(t));
    if (rej.Celdas().Rows() != kFilas + 1) return 3;
    // The two parts of the load: the copy of the rows and the totals pass.
    t.restart();
    auto copia = rs->copy(true);
    mejorCopia = std::min(mejorCopia, Ms(t));
    t.restart();
    rej.TotalizarRejilla();
    mejorTotales = std::min(mejorTotales, Ms(t));
  }
  QApplication::processEvents();

  QScrollBar* barra = rej.Rejilla()->verticalScrollBar();
  std::vector<double> paginas, cpu;
  for (int v = 0;; v += barra->pageStep()) {
    QElapsedTimer t;
    t.start();
    const double c0 = CpuMs();
    barra->setValue(std::min(v, barra->maximum()));
    rej.Rejilla()->viewport()->repaint();
    paginas.push_back(Ms(t));
    cpu.push_back(CpuMs() - c0);
    if (v >= barra->maximum()) break;
  }
  const double total = std::accumulate(paginas.begin(), paginas.end(), 0.0);
  const double peor = *std::max_element(paginas.begin(), paginas.end());
  const double peorCpu = *std::max_element(cpu.begin(), cpu.end());
  std::sort(paginas.begin(), paginas.end());
  const double p99 = paginas[size_t(paginas.size() * 0.99)];
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));
  std::printf("openrs_100000x20: %.1f ms\n", mejorAbrir);
  std::printf("cargar_100000x20: %.1f ms\n", mejorCargar);
  std::printf("cargar_vs_openrs: %.2f ratio\n", mejorCargar / mejorAbrir);
  std::printf("of_which_copy: %.1f ms\n", mejorCopia);
  std::printf("of_which_totals_pass: %.1f ms\n", mejorTotales);
  std::printf("scroll_pages: %zu\n", paginas.size());
  std::printf("scroll_slowest_page: %.2f ms\n", peor);
  std::printf("scroll_slowest_page_cpu: %.2f ms\n", peorCpu);
  std::printf("scroll_p99_page: %.2f ms\n", p99);
  std::printf("scroll_mean_page: %.3f ms\n", total / double(paginas.size()));
  return 0;
}
