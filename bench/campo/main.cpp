// The description lookup of a field while the user types: eight keystrokes
// of a product code, each looked up over 200,000 products, timed from the key
// press to the description shown. Beside it, the same narrowed query sent by
// the mariadb client (with the client's own start, SELECT 1, for scale), the
// whole lookup query read by the client, and one lookup that reads the whole
// query and narrows it with the recordset filter.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/DescripcionCampo.h"
#include "bench/support/ServidorBench.h"

using zbt::ado::ZbtADO;

namespace {

constexpr int kFilas = 200000;
// Each round types a code of eight characters, so 25 rounds give 200 timings for the percentiles.
constexpr int kVueltas = 25;

// Row seq pairs a zero-padded code with a name ending in the bare number, and main relies on that
// pairing to work out the expected description: row 8919 is P0008919, Producto numero 8919.
const QStringList kTabla{
    QStringLiteral("DROP TABLE IF EXISTS productos"),
    QStringLiteral("CREATE TABLE productos (IdProd VARCHAR(15) NOT NULL DEFAULT '', NomProd VARCHAR(120) NOT NULL "
                   "DEFAULT '', Marca VARCHAR(50) NOT NULL DEFAULT '', Referencia VARCHAR(50) NOT NULL DEFAULT '', "
                   "PRIMARY KEY (IdProd), UNIQUE KEY Descripcion (NomProd, Marca, Referencia)) "
                   "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
    QStringLiteral("INSERT INTO productos SELECT CONCAT('P', LPAD(seq, 7, '0')), CONCAT('Producto numero ', seq), "
                   "'Marca', CONCAT('REF-', seq) FROM seq_1_to_%1")
        .arg(kFilas),
};

// Takes the nearest rank in a sorted copy, so the caller's list keeps its order. Half is added
// before truncating: 200 values at 0.95 give 189.05 + 0.5, hence index 189. The list must hold at
// least one value, because size() - 1 is unsigned.
double Percentil(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// The product and remainder are taken before the sum: round 1 gives 8919, typed as P0008919, and
// round 24, the last, gives 191056. Every code typed is therefore different and exists among the
// 200,000 rows.
QString Codigo(int vuelta) { return QStringLiteral("P%1").arg(1000 + vuelta * 7919 % kFilas, 7, 10, QLatin1Char('0')); }

}  // namespace

int main(int argc, char** argv) {
  // Qt reads the platform when the application object is built, so this has to come first; no
  // display is then needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString base = QStringLiteral("zbt_bench_campo");
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!zbt::bench::Preparar(ed, cn, base, kTabla)) return 1;
  const QString consulta = QStringLiteral("SELECT IdProd, NomProd FROM productos");

  Campo campo;
  campo.setEntorno(&ed);
  campo.FormaGenerar = QStringLiteral("ESCOGER");
  campo.CargarBus(0, QStringLiteral("SQL"), consulta, 0, QString(), 2, 1, true, true);
  campo.NuevoEditado = true;
  campo.setLocked(false);

  std::vector<double> tecla;
  for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
    // The search flag is off only while the box is emptied, before any timer starts, and is on
    // again for the first key.
    campo.TieneBusqueda = false;
    campo.txtCampo()->clear();
    campo.TieneBusqueda = true;
    const QString codigo = Codigo(vuelta);
    for (const QChar c : codigo) {
      QElapsedTimer t;
      t.start();
      QTest::keyClick(campo.txtCampo(), c.toLatin1());
      tecla.push_back(t.nsecsElapsed() / 1e6);
    }
    // toInt drops the padding zeros, as the table's names have none. Only the finished code is
    // checked, since a shorter prefix can match many products.
    const QString esperado = QStringLiteral("Producto numero ") + QString::number(codigo.mid(1).toInt());
    if (campo.Descripcion() != esperado) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(codigo), qPrintable(campo.Descripcion()));
      return 2;
    }
  }

  // The narrowed statements the keystrokes sent, through the client.
  std::vector<double> cliente;
  // The first five codes typed above, cut at each length from 1 to 8, give 40 timings. They hold
  // only P and digits, so the pattern needs no escaping.
  for (int vuelta = 0; vuelta < 5; ++vuelta) {
    const QString codigo = Codigo(vuelta);
    for (int n = 1; n <= codigo.size(); ++n)
      cliente.push_back(zbt::bench::Cliente(base, QStringLiteral("SELECT * FROM (") + consulta.toLower() +
                                          QStringLiteral(") AS zbt_bus WHERE `idprod` LIKE '") + codigo.left(n) +
                                          QStringLiteral("%' ESCAPE '!' LIMIT 1")));
  }
  double entera = 1e18, filtro = 1e18, arranque = 1e18;
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    entera = std::min(entera, zbt::bench::Cliente(base, consulta));
    arranque = std::min(arranque, zbt::bench::Cliente(base, QStringLiteral("SELECT 1")));
    // Built anew in each round, so nothing a lookup may leave in it reaches the next one.
    ColumnasConsulta sinDerivar{consulta, false, {}};
    QElapsedTimer t;
    t.start();
    const ResultadoDescripcion r = BuscarDescripcion(ed, consulta, 0, 1, QStringLiteral("LIKE"), Codigo(vuelta), false,
                                                     sinDerivar);
    filtro = std::min(filtro, t.nsecsElapsed() / 1e6);
    if (r.estado != ResultadoDescripcion::Encontrado) return 3;
  }
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));
  std::printf("keystroke_p50: %.1f ms\n", Percentil(tecla, 0.50));
  std::printf("keystroke_p95: %.1f ms\n", Percentil(tecla, 0.95));
  std::printf("keystroke_max: %.1f ms\n", Percentil(tecla, 1.0));
  std::printf("client_narrowed_p95: %.1f ms\n", Percentil(cliente, 0.95));
  std::printf("client_select_1_best: %.1f ms\n", arranque);
  std::printf("client_whole_query_best: %.1f ms\n", entera);
  std::printf("whole_query_and_filter_best: %.1f ms\n", filtro);
  // The exit code judges the keystrokes alone: up to 50 ms at the 95th percentile passes, and the
  // client figures are only for comparison.
  return Percentil(tecla, 0.95) <= 50 ? 0 : 4;
}
