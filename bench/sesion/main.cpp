// Ten sessions in a row in the real main window on a demo company: GERENTE
// logs in, opens five master windows from the launcher (each with its data
// set, its field controls and its toolbar), then closes the session with the
// exit command's "Cerrar la Sesion". After each round the deferred deletes
// are run and the allocator gives its free pages back, and the resident size
// is read: a session that left its windows or their data sets behind would
// make it grow round after round. The last round must stay within 10% of the
// first.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/basedatos/BaseDatosEmpresa.h"
#include "ZerbatSQL/login/FrmMenu.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/Preferencias.h"
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/shell/Arranque.h"
#include "bench/support/DialogosBench.h"
#include "bench/support/EmpresaBench.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/settings/IniFile.h"

namespace {

using zbt::bench::Env;

// Nobody at the keyboard, and the exit question answered "Cerrar la Sesion".
class Dialogos : public zbt::bench::DialogosBench {
 public:
  int personal(const zbt::ui::PersonalRequest& r) override {
    ++avisos;
    ultimo = r.message;
    return r.buttons.startsWith(QLatin1String("Salir del Sistema; Cerrar la Sesion")) ? 1 : r.cancelIndex;
  }
};

// The master windows a round opens, by launcher entry.
const char* const kVentanas[] = {"01.2.05", "01.2.10", "01.2.15", "01.2.20", "04.2.05"};

// Resident kilobytes once the allocator has given its free pages back.
long ResidenteKB() {
  malloc_trim(0);
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> campos = statm.readAll().split(' ');
  return campos.size() > 1 ? campos[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

void Asentar() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

bool Perfil(const QString& base) {
  const QString ini = QDir(RutaApp()).filePath(QStringLiteral("vbZerbatMnu.ini"));
  const std::pair<const char*, std::pair<const char*, QString>> perfil[] = {
      {"CONEXION", {"TipoBD", "MYSQL50"}},        {"CN1", {"Comentario", "Bench"}},
      {"CN1", {"Host", Env("ZBT_DB_HOST", "127.0.0.1")}}, {"CN1", {"Puerto", Env("ZBT_DB_PORT", "3306")}},
      {"CN1", {"BaseDatos", base}},              {"CN1", {"AÑO", "0000"}}};
  for (const auto& [seccion, par] : perfil)
    if (!zbt::settings::EscribirINI(ini, QString::fromLatin1(seccion), QString::fromUtf8(par.first), par.second))
      return false;
  return true;
}

// Opens the five masters from the launcher; the number opened.
int AbrirVentanas(FrmMenu& menu) {
  int abiertas = 0;
  for (int k = 1; zbt::modulo::cModulo* panel = menu.ModuloN(k); ++k)
    for (int tab = 1; tab <= 3; ++tab) {
      const auto opciones = panel->Opciones(tab);
      for (int i = 0; i < opciones.size(); ++i)
        for (const char* id : kVentanas)
          if (opciones[i].ID == QLatin1String(id)) {
            panel->EnviarClick(i + 1, tab);
            ++abiertas;
          }
    }
  return abiertas;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Dialogos dialogos;
  zbt::ui::installDialogs(&dialogos);
  QTemporaryDir carpeta;
  qputenv("ZBT_RUTA_APP", carpeta.path().toUtf8());
  FijarRutaApp(carpeta.filePath(QStringLiteral("ZerbatSQL")));
  QDir().mkpath(RutaApp());
  GuardarMostrarSugerencias(false);

  const QString base = QStringLiteral("zbt_bench_sesion");
  zbt::ado::ZbtADO root;
  zbt::ado::ConexionPtr cn;
  if (!root.AbrirCN(cn, 3, Env("ZBT_DB_HOST", "127.0.0.1"), {}, Env("ZBT_DB_USER", "root"), Env("ZBT_DB_PASSWORD"),
                    Env("ZBT_DB_PORT", "3306")))
    return 1;
  OpcionesEmpresa opciones;
  opciones.demo = true;
  QString error;
  if (!zbt::bench::EmpresaNueva(root, base, opciones) ||
      !AsegurarCuentasEmpresa(root, base, [](const QString& u) { return u.toLower(); }, error,
                                       ClavesExistentes::Fijar) || !Perfil(base)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  RegistrarAreas();

  // The rounds run in the program's own main window, started as the program
  // starts it; they begin once it is loaded and shown, and end its loop.
  std::vector<long> residente;
  const auto vueltas = [&](AnfitrionVentanas& anfitrion) -> int {
    anfitrion.VentanaPrincipal()->resize(1280, 800);
    FrmMenu* menu = nullptr;
    for (QWidget* hija : anfitrion.VentanasHijas())
      if (auto* m = qobject_cast<FrmMenu*>(hija)) menu = m;
    if (!menu) return 1;
    for (int vuelta = 1; vuelta <= 10; ++vuelta) {
      menu->txtUserName()->setText(QStringLiteral("GERENTE"));
      menu->txtPassword()->setText(QStringLiteral("gerente"));
      menu->Ingresar();
      if (!menu->Ok) {
        std::fprintf(stderr, "login failed: %s\n", qPrintable(dialogos.ultimo));
        return 2;
      }
      const int abiertas = AbrirVentanas(*menu);
      Asentar();
      const qsizetype enEscritorio = anfitrion.VentanasHijas().size();
      menu->cmdSalir_Click();
      Asentar();
      const qsizetype quedan = anfitrion.VentanasHijas().size();
      if (abiertas != 5 || enEscritorio != 6 || quedan != 1 || menu->CaraSesion()) {
        std::fprintf(stderr, "round %d: %d opened, %lld on the desktop, %lld left after closing\n", vuelta, abiertas,
                     static_cast<long long>(enEscritorio), static_cast<long long>(quedan));
        return 2;
      }
      residente.push_back(ResidenteKB());
      std::printf("round %d: %ld kB\n", vuelta, residente.back());
    }
    return 0;
  };
  // The load may turn the event loop itself: the rounds wait for the window shown.
  std::function<void(AnfitrionVentanas&)> empezar = [&](AnfitrionVentanas& anfitrion) {
    QTimer::singleShot(0, qApp, [&] {
      if (!anfitrion.VentanaPrincipal()->isVisible()) return empezar(anfitrion);
      QApplication::exit(vueltas(anfitrion));
    });
  };
  const int resultado = ArrancarVentanaPrincipal(empezar);
  if (resultado != 0) return resultado;
  root.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(base));
  const double crecimiento = 100.0 * (residente.back() - residente.front()) / residente.front();
  std::printf("rss_first_round: %ld kB\n", residente.front());
  std::printf("rss_last_round: %ld kB\n", residente.back());
  std::printf("rss_growth: %.1f %%\n", crecimiento);
  return crecimiento <= 10.0 ? 0 : 3;
}
