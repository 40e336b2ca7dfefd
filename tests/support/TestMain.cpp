// The main of every test program: a QApplication on the offscreen platform and
// the scripted dialog service, emptied before each test and checked after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "ParametrosGuionados.h"
#include "ScriptedDialogs.h"

namespace {

class DialogQueueCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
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
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Each test program keeps its per-user settings (serial ports, last
  // choices of a dialog...) in a folder of its own: programs running side by
  // side must not read what another one just wrote in the user's real store.
  QTemporaryDir ajustes;
  if (ajustes.isValid()) qputenv("XDG_CONFIG_HOME", ajustes.path().toLocal8Bit());
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZerbatSQL-tests"));
  ::testing::InitGoogleTest(&argc, argv);
  zbt::ui::installDialogs(&zbt::test::scriptedDialogs());
  ::testing::UnitTest::GetInstance()->listeners().Append(new DialogQueueCheck);
  return RUN_ALL_TESTS();
}
