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
  std::function<void(Ventana&)> accion_;
  QTimer reloj_;
  bool mostrada_ = false;
};

}  // namespace zbt::test
