#pragma once
// Works a modal window that the code under test opens, as a user does once
// it shows: armed before the call, the watch looks every few milliseconds
// for a shown modal window of the class and runs the action on it once. A
// window that loads before it shows (queries that keep the events going) is
// answered only when it is up. mostrada() tells whether it ever showed.
//
//   zbt::test::AlMostrarse<dlgAutorizar> usuario([](dlgAutorizar& d) { QTest::mouseClick(d.cmdOK, Qt::LeftButton); });
//   EXPECT_EQ(AutorizarProcedimiento(...), -1);
//   EXPECT_TRUE(usuario.mostrada());
#include <QApplication>
#include <QTimer>
#include <functional>

namespace zbt::test {

template <class Ventana>
class AlMostrarse {
 public:
  explicit AlMostrarse(std::function<void(Ventana&)> accion, int cadaMs = 5) : accion_(std::move(accion)) {
    reloj_.setInterval(cadaMs);
    QObject::connect(&reloj_, &QTimer::timeout, [this] {
      auto* w = qobject_cast<Ventana*>(QApplication::activeModalWidget());
      if (!w || !w->isVisible()) return;
      // Keys and focus moves reach a window only once it is active: before
      // that, a focus change sends no focus events and the dialog never
      // hears that its box was left. A loaded machine activates late.
      if (!w->isActiveWindow() && ++esperas_ < kEsperasActivacion) return;
      reloj_.stop();
      mostrada_ = true;
      accion_(*w);
    });
    reloj_.start();
  }
  AlMostrarse(const AlMostrarse&) = delete;
  AlMostrarse& operator=(const AlMostrarse&) = delete;

  bool mostrada() const { return mostrada_; }

 private:
  static constexpr int kEsperasActivacion = 400;
  std::function<void(Ventana&)> accion_;
  QTimer reloj_;
  bool mostrada_ = false;
  int esperas_ = 0;
};

}  // namespace zbt::test
