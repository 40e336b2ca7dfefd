// The counter order window opened as the launcher opens it, on the demo
// company as its counter seller: made, laid out, loaded in stages and shown,
// beside the same statements (taken from the server's log of one opening)
// run by the mariadb client in one session, taking turns opening by
// opening. The client's figure includes starting it and connecting. Apart:
// how long the window's image buttons take to paint themselves once, the
// part of the opening that is the program's own drawing.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/counter/RegistroMostrador.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/RegistroServidor.h"
#include "bench/support/Turnos.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/text/Resources.h"

using zbt::ado::ZbtADO;
namespace bench = zbt::bench;

namespace {

const QString kBase = QStringLiteral("zbt_bench_counter_apertura");
constexpr int kRondas = 15;

// One opening, shown and painted; its milliseconds. The window is gone after.
double Abrir(const ContextoVentana& contexto) {
  QElapsedTimer t;
  t.start();
  contexto.aplicacion->setFormLoad(contexto.definicion);
  auto* v = qobject_cast<frmVentaEL*>(CrearVentana(QStringLiteral("frmVentaEL"), contexto));
  if (!v || v->Cancelado) {
    std::fprintf(stderr, "the counter window did not open\n");
    std::exit(1);
  }
  v->resize(1366, 700);
  v->show();
  v->repaint();
  QCoreApplication::processEvents();
  const double ms = bench::Ms(t);
  delete v;
  return ms;
}

// Every image button of one opened window painting itself once, forced.
double PintarBotones(const ContextoVentana& contexto) {
  contexto.aplicacion->setFormLoad(contexto.definicion);
  auto* v = qobject_cast<frmVentaEL*>(CrearVentana(QStringLiteral("frmVentaEL"), contexto));
  v->resize(1366, 700);
  v->show();
  QCoreApplication::processEvents();
  const auto botones = v->findChildren<ZbtButton*>();
  std::vector<double> rondas;
  for (int r = 0; r < kRondas; ++r) {
    QElapsedTimer t;
    t.start();
    for (ZbtButton* b : botones) b->Refresh();
    rondas.push_back(bench::Ms(t));
  }
  std::printf("image buttons in the window: %lld\n", static_cast<long long>(botones.size()));
  delete v;
  return bench::Mediana(rondas);
}

}  // namespace

int main(int argc, char** argv) {
  bench::Arranque arranque(argc, argv, zbt::ui::Answer::Yes);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  if (!bench::Preparar(ed, cn, QStringLiteral("mysql"), {}) || !bench::EmpresaNueva(ed, kBase, OpcionesEmpresa{0, true})) return 1;
  auto sesion = std::make_shared<Sesion>(&ed);
  sesion->UsuarioActivo = QStringLiteral("VENDEDOR");
  sesion->FechaPrograma = ed.FechaServer();
  sesion->MesActivo = sesion->FechaPrograma.toString(QStringLiteral("yyMM"));
  if (!CargarParametrosGenerales(*sesion)) return 1;
  QTemporaryDir carpeta;
  FijarRutaApp(carpeta.filePath(QStringLiteral("app")));
  Programa().CarpetaFotos = carpeta.filePath(QStringLiteral("Imagenes/"));
  RegistrarVentanasMostrador();
  const auto definicion = zbt::app::LeerDefinicionTexto(
      zbt::text::readResourceText(QStringLiteral("FORMS03"), QStringLiteral("P0340")), QStringLiteral("P0340"));
  const ContextoVentana contexto{sesion, &ed, nullptr, std::make_shared<zbt::app::cAplicacion>(), definicion};

  // The statements of one opening, from the server's log.
  ZbtADO registro;
  zbt::ado::ConexionPtr cnRegistro;
  if (!bench::Preparar(registro, cnRegistro, QStringLiteral("mysql"), {})) return 1;
  const QString guion = carpeta.filePath(QStringLiteral("apertura.sql"));
  const long sentencias = bench::RegistrarSentencias(registro, guion, [&] { Abrir(contexto); });

  const bench::Turnos t = bench::EnTurnos(kRondas, [&] { return Abrir(contexto); }, [&] { return bench::ClienteArchivo(kBase, guion); });
  const double botones = PintarBotones(contexto);

  std::printf("statements of one opening: %ld\n", sentencias);
  std::printf("counter_apertura: %.1f ms\n", t.Programa());
  std::printf("counter_apertura_cliente: %.1f ms\n", t.Cliente());
  std::printf("counter_apertura_sobre_cliente: %.2f x\n", t.RazonPorRonda());
  std::printf("counter_apertura_botones: %.2f ms\n", botones);
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  return 0;
}
