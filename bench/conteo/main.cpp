// The adjustment of a physical count: 20,000 counted products of one
// workstation and month, half of them over their stock and half under,
// adjusted from the count screen into one surplus document SI and one
// shortage document FI. Beside it, the very statements the adjustment sent
// (both of its connections, from the server's general log) replayed by the
// mariadb client in one session, on the same data put back as it was.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/panels/ConteoFisico.h"
#include "bench/support/DialogosBench.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/RegistroServidor.h"
#include "bench/support/ServidorBench.h"
#include "bench/support/SesionBench.h"

using zbt::ado::ZbtADO;
namespace bench = zbt::bench;

namespace {

constexpr int kProductos = 20000;
const QString kBase = QStringLiteral("zbt_bench_conteo");

QStringList Conteo() {
  const QString n = QString::number(kProductos);
  return {
      QStringLiteral("INSERT INTO productos (IdProd, NomProd, Activo) SELECT CONCAT('P', LPAD(seq, 6, '0')), "
                     "CONCAT('PRODUCTO ', seq), -1 FROM seq_1_to_%1").arg(n),
      QStringLiteral("INSERT INTO costos (CodProducto, CostoVal) SELECT CONCAT('P', LPAD(seq, 6, '0')), 100 + seq / 7 "
                     "FROM seq_1_to_%1").arg(n),
      QStringLiteral("INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) SELECT 2, '2403', "
                     "CONCAT('P', LPAD(seq, 6, '0')), seq MOD 40, 0 FROM seq_1_to_%1").arg(n),
      // Odd products 1.25 over their stock, even ones 0.5 under.
      QStringLiteral("INSERT INTO baseconteo (CodProducto, Puesto, Mes, ConteoFisico) SELECT CONCAT('P', LPAD(seq, 6, '0')), "
                     "2, '2403', seq MOD 40 + IF(seq MOD 2 = 1, 1.25, -0.5) FROM seq_1_to_%1").arg(n),
  };
}

// What the adjustment wrote, undone, so the client replays on the same data.
const QStringList kDeshacer{
    QStringLiteral("DELETE FROM itemsentradas"), QStringLiteral("DELETE FROM itemssalidas"),
    QStringLiteral("DELETE FROM documentosentrada"), QStringLiteral("DELETE FROM documentossalida"),
    QStringLiteral("DELETE FROM documentos")};


QString Uno(ZbtADO& ed, const QString& sql) { return ed.Formula(sql).toString(); }

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bench::DialogosBench dialogos(zbt::ui::Answer::Yes);
  zbt::ui::installDialogs(&dialogos);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!bench::Preparar(ed, cn, QStringLiteral("mysql"), {}) ||
      !bench::EmpresaNueva(ed, kBase, OpcionesEmpresa{2024, false}, Conteo()))
    return 1;
  RegistrarAreas();
  const auto sesion = bench::SesionGerente(ed);
  sesion->PuestoActivo = 2;
  auto* v = bench::AbrirMaestro(sesion, ed, QStringLiteral("FORMS01"), QStringLiteral("C0140"), kProductos);
  if (!v) return 1;

  ZbtADO registro;  // reads the server's log, outside it
  zbt::ado::ConexionPtr cnRegistro;
  bench::Preparar(registro, cnRegistro, kBase, {});

  // Timed without the server's log; then run again, logged, for the statements.
  QElapsedTimer t;
  t.start();
  cmdAjustar_Click(*v);
  const double msAjuste = t.nsecsElapsed() / 1e6;
  const QString items = Uno(ed, QStringLiteral("CONCAT((SELECT COUNT(*) FROM itemsentradas), '+', (SELECT COUNT(*) FROM itemssalidas))"));
  for (const QString& sql : kDeshacer) ed.ExecuteSQL(sql);
  QTemporaryDir carpeta;
  const QString ruta = carpeta.filePath(QStringLiteral("sentencias.sql"));
  const long sentencias = bench::RegistrarSentencias(registro, ruta, [&] { cmdAjustar_Click(*v); });
  for (const QString& sql : kDeshacer) ed.ExecuteSQL(sql);
  const double msCliente = bench::ClienteArchivo(kBase, ruta);
  const QString replay = Uno(ed, QStringLiteral("CONCAT((SELECT COUNT(*) FROM itemsentradas), '+', (SELECT COUNT(*) FROM itemssalidas))"));

  std::printf("items written: %s (replayed: %s), statements: %ld\n", qPrintable(items), qPrintable(replay), sentencias);
  std::printf("conteo_adjustment_ms: %.0f ms\n", msAjuste);
  std::printf("conteo_client_replay_ms: %.0f ms\n", msCliente);
  std::printf("conteo_vs_client: %.2f x\n", msAjuste / msCliente);
  delete v;
  registro.ExecuteSQL(QStringLiteral("DROP DATABASE ") + kBase);
  return items == QStringLiteral("10000+10000") ? 0 : 1;
}
