// The pick list over 100,000 products: opening the window on rows already
// fetched (and the fetch itself), and one keystroke of incremental search
// that finds nothing (the whole list searched), beside the server's own
// LIKE '%z%' over the same table in the same run. Best of five of each.
// --captura FILE saves a picture of the window after the keystroke.
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "ZerbatSQL/listas/OrigenFilas.h"
#include "bench/support/ServidorBench.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ado::ZbtADO;

namespace {

constexpr int kFilas = 100000;

// The table the benchmark reads, filled on the server.
QStringList Sentencias() {
  return {
      QStringLiteral("DROP TABLE IF EXISTS articulos"),
      QStringLiteral("CREATE TABLE articulos (Codigo VARCHAR(20) PRIMARY KEY, Nombre VARCHAR(60), Precio DECIMAL(12,2), "
                     "FechaAlta DATE, Existencia INT) ENGINE=InnoDB"),
      QStringLiteral("INSERT INTO articulos SELECT CONCAT('P', LPAD(seq, 6, '0')), CONCAT('Producto numero ', seq), "
                     "seq * 1.25, '2024-01-01' + INTERVAL (seq MOD 365) DAY, seq MOD 50 FROM seq_1_to_%1")
          .arg(kFilas),
  };
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QString captura;
  for (int i = 1; i + 1 < argc; ++i)
    if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--captura")) captura = QString::fromLocal8Bit(argv[i + 1]);
  const QString base = QStringLiteral("zbt_bench_picklist");
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, base, Sentencias())) return 1;
  const QString sql = QStringLiteral("SELECT Codigo, Nombre, Precio, FechaAlta, Existencia FROM articulos ORDER BY Codigo");

  double mejorLectura = 1e18, mejorApertura = 1e18, mejorTecla = 1e18, mejorServidor = 1e18;
  bool bien = true;
  for (int vuelta = 0; vuelta < 5; ++vuelta) {
    QElapsedTimer t;
    t.start();
    auto rs = ed.OpenRS(sql, 1, 3, false, true);
    mejorLectura = std::min(mejorLectura, t.nsecsElapsed() / 1e6);
    if (!rs || rs->recordCount() != kFilas) return 2;

    OrigenFilas w;
    w.AncColS = QStringLiteral("1200;4000;1400;1400;1000");
    w.ColBus = 2;
    w.datOrigen = rs;
    QTimer reloj;
    reloj.setInterval(0);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
      if (!w.isVisible()) return;
      reloj.stop();
      mejorApertura = std::min(mejorApertura, t.nsecsElapsed() / 1e6);
      QTableView* g = w.grdOrigen();
      QElapsedTimer k;
      k.start();
      QTest::keyClicks(g, QStringLiteral("z"));
      mejorTecla = std::min(mejorTecla, k.nsecsElapsed() / 1e6);
      bien = bien && w.datOrigen->currentIndex() == 0 && w.ParteIni == QLatin1String("z");
      if (!captura.isEmpty() && vuelta == 0) {
        QTest::keyClick(g, Qt::Key_Backspace);
        QTest::keyClicks(g, QStringLiteral("o 99"));
        QApplication::processEvents();
        w.grab().save(captura);
      }
      QTest::keyClick(g, Qt::Key_Escape);
    });
    reloj.start();
    t.restart();
    w.exec();

    t.restart();
    auto encontrados = ed.OpenRS(QStringLiteral("SELECT Codigo FROM articulos WHERE Nombre LIKE '%z%'"), 1, 3, false, true);
    mejorServidor = std::min(mejorServidor, t.nsecsElapsed() / 1e6);
    if (!encontrados || encontrados->recordCount() != 0) return 3;
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));
  if (!bien) return 4;
  std::printf("fetch_100000_rows_ms: %.1f ms\n", mejorLectura);
  std::printf("open_window_ms: %.1f ms\n", mejorApertura);
  std::printf("keystroke_search_ms: %.1f ms\n", mejorTecla);
  std::printf("server_like_ms: %.1f ms\n", mejorServidor);
  return 0;
}
