// A sale-price list recalculated over 100,000 products from the price-list
// screen: list 2 from the cost with 20 %, half of the products without a
// price row (an insert each) and half with one (an update each), from the
// confirmation to the reload. Beside it, the very statements the run sent
// (from the server's general log) replayed by the mariadb client in one
// session, on the same data put back as it was.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/panels/ListasPrecios.h"
#include "ZerbatSQL/sesion/DialogoAutorizacion.h"
#include "bench/support/DialogosBench.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/RegistroServidor.h"
#include "bench/support/ServidorBench.h"
#include "bench/support/SesionBench.h"
#include "libs/ZbtBasic/ZbtParametros.h"

using zbt::ado::ZbtADO;
namespace bench = zbt::bench;

namespace {

constexpr int kProductos = 100000;
const QString kBase = QStringLiteral("zbt_bench_pricelist");

QStringList Productos() {
  const QString n = QString::number(kProductos);
  return {
      QStringLiteral("INSERT INTO categorias (IdCategoria, Descripcion) VALUES ('CAT', 'Bench')"),
      QStringLiteral("INSERT INTO productos (IdProd, NomProd, Categoria, Activo) SELECT CONCAT('P', LPAD(seq, 6, '0')), "
                     "CONCAT('PRODUCTO ', seq), 'CAT', -1 FROM seq_1_to_%1").arg(n),
      QStringLiteral("INSERT INTO costos (CodProducto, CostoVal) SELECT CONCAT('P', LPAD(seq, 6, '0')), 100 + seq / 7 "
                     "FROM seq_1_to_%1").arg(n),
      // Even products have a price row, odd ones none.
      QStringLiteral("INSERT INTO preciob (CodProducto, PrecioVenta01, PrecioVenta02) SELECT CONCAT('P', LPAD(seq, 6, '0')), "
                     "200, 150 FROM seq_1_to_%1 WHERE seq MOD 2 = 0").arg(n),
  };
}

// What the run wrote, put back, so the client replays on the same data.
const QStringList kDeshacer{
    QStringLiteral("DELETE p FROM preciob p JOIN productos r ON r.IdProd = p.CodProducto WHERE RIGHT(r.IdProd, 1) IN "
                   "('1', '3', '5', '7', '9')"),
    QStringLiteral("UPDATE preciob SET PrecioVenta02 = 150, BackUP = 0")};

QString Uno(ZbtADO& ed, const QString& sql) { return ed.Formula(sql).toString(); }

// Every product with its row, and the rows that were there kept their old price.
const QString kEscrito = QStringLiteral("CONCAT((SELECT COUNT(*) FROM preciob), '+', (SELECT COUNT(*) FROM preciob WHERE BackUP = 150))");

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bench::DialogosBench dialogos(zbt::ui::Answer::Yes);
  zbt::ui::installDialogs(&dialogos);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!bench::Preparar(ed, cn, QStringLiteral("mysql"), {}) ||
      !bench::EmpresaNueva(ed, kBase, OpcionesEmpresa{2024, false}, Productos()))
    return 1;
  RegistrarAreas();
  InstalarDialogoAutorizar([](SolicitudAutorizacion& s) {
    if (!s.Parametros) return;
    s.Parametros->Item(QStringLiteral("ListaDePrecios")).setValor(2);
    s.Parametros->Item(QStringLiteral("ListaBase")).setValor(6);
    s.Parametros->Item(QStringLiteral("Porcentaje")).setValor(20);
    s.LoginSucceeded = -1;
  });
  const auto sesion = bench::SesionGerente(ed);
  sesion->ParametrosApp.Add(QStringLiteral("CALCULAR_UTILIDAD_SOBRE"), QStringLiteral("TEXTO")).setValor(QStringLiteral("COSTO"));
  auto* v = bench::AbrirMaestro(sesion, ed, QStringLiteral("FORMS01"), QStringLiteral("C0150"), kProductos);
  if (!v) return 1;

  ZbtADO registro;  // reads the server's log, outside it
  zbt::ado::ConexionPtr cnRegistro;
  bench::Preparar(registro, cnRegistro, kBase, {});

  // The dialogs answer at once; the time is the run from the confirmation to the reload.
  QElapsedTimer t;
  t.start();
  CmdCalcPV_Click(*v);
  const double msLista = t.nsecsElapsed() / 1e6;
  const QString hecho = Uno(ed, kEscrito);
  for (const QString& sql : kDeshacer) ed.ExecuteSQL(sql);
  QTemporaryDir carpeta;
  const QString ruta = carpeta.filePath(QStringLiteral("sentencias.sql"));
  const long sentencias = bench::RegistrarSentencias(registro, ruta, [&] { CmdCalcPV_Click(*v); }, ed.ConectionID());
  for (const QString& sql : kDeshacer) ed.ExecuteSQL(sql);
  const double msCliente = bench::ClienteArchivo(kBase, ruta);
  const QString replay = Uno(ed, kEscrito);

  std::printf("prices written: %s (replayed: %s), statements: %ld\n", qPrintable(hecho), qPrintable(replay), sentencias);
  std::printf("pricelist_run_ms: %.0f ms\n", msLista);
  std::printf("pricelist_client_replay_ms: %.0f ms\n", msCliente);
  std::printf("pricelist_vs_client: %.2f x\n", msLista / msCliente);
  delete v;
  InstalarDialogoAutorizar({});
  registro.ExecuteSQL(QStringLiteral("DROP DATABASE ") + kBase);
  return hecho == QStringLiteral("%1+%2").arg(kProductos).arg(kProductos / 2) ? 0 : 1;
}
