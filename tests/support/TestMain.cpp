// The main of every test program: a QApplication on the offscreen platform (or
// on a private X display, PantallaX.h) and the scripted dialog service,
// emptied before each test and checked after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "PantallaX.h"
#include "ParametrosGuionados.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "platform/ui/LetrasWindows.h"

namespace {

// A test that ends the program on its way (a "No" to "¿Desea reconectar?"
// ends it with code 0, as the program does) would otherwise read as a pass:
// an exit before the tests have finished ends with code 1 and names the test.
std::atomic<bool> testsTerminados{false};
std::string testEnCurso;

void salidaAntesDeTiempo() {
  if (testsTerminados.load()) return;
  std::fprintf(stderr, "\nThe test program exited before its tests finished (during %s)\n",
               testEnCurso.empty() ? "start-up" : testEnCurso.c_str());
  std::fflush(stderr);
  _exit(1);
}

class DialogQueueCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& info) override {
    testEnCurso = std::string(info.test_suite_name()) + "." + info.name();
    zbt::test::scriptedDialogs().reset();
    zbt::test::InstalarParametrosPorEntradas();
  }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    auto& d = zbt::test::scriptedDialogs();
    if (d.pending() && !info.result()->Skipped() && !info.result()->Failed()) {
      ADD_FAILURE() << d.pendingCount() << " queued dialog answer(s) were never asked for";
    }
    d.reset();
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The windows are shown offscreen, or on a private X display of the
  // program's own where it asks for one (PantallaX.h).
  const bool listando = std::any_of(argv + 1, argv + argc, [](const char* a) { return std::string(a).rfind("--gtest_list", 0) == 0; });
  if (zbt::test::PantallaXPedida() && !listando) {
    if (!zbt::test::IniciarPantallaX()) return 1;
  } else {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Each test program keeps its per-user settings (serial ports, last
  // choices of a dialog...) in a folder of its own: programs running side by
  // side must not read what another one just wrote in the user's real store.
  // The same for the user's data folder, where the program folder lies by
  // default: two programs writing a definition there at once would read
  // each other's half-written file.
  QTemporaryDir ajustes;
  if (ajustes.isValid()) {
    qputenv("XDG_CONFIG_HOME", ajustes.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (ajustes.path() + QStringLiteral("/datos")).toLocal8Bit());
  }
  // A program that changes what a whole server shares runs alone on its
  // servers (see serverConfig()).
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) != "--servidor-propio") continue;
    std::copy(argv + i + 1, argv + argc, argv + i);
    --argc;
    zbt::test::holdSharedServerAlone();
    break;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZerbatSQL-tests"));
  // The faces the program draws with, so a window measures here as on screen.
  zbt::ui::instalarLetrasWindows();
  ::testing::InitGoogleTest(&argc, argv);
  zbt::ui::installDialogs(&zbt::test::scriptedDialogs());
  ::testing::UnitTest::GetInstance()->listeners().Append(new DialogQueueCheck);
  std::atexit(salidaAntesDeTiempo);
  const int resultado = RUN_ALL_TESTS();
  testsTerminados = true;
  return resultado;
}
