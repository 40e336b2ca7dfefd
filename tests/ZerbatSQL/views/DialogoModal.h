#pragma once
// Acts on the parameter dialog that the code under test shows modally, as a
// user does: arm the watch before the call; once the window shows and is
// active, the action runs on it (keys and clicks through QTest).
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "Esperar.h"
#include "ZerbatSQL/views/dlgParametros.h"

namespace zbt::test {

class EnDialogoParametros {
 public:
  using Accion = std::function<void(dlgParametros&)>;
  explicit EnDialogoParametros(Accion accion) : mostrado_(std::make_shared<bool>(false)), reloj_(std::make_unique<QTimer>()) {
    reloj_->setInterval(5);
    QObject::connect(reloj_.get(), &QTimer::timeout, [mostrado = mostrado_, accion, reloj = reloj_.get()] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<dlgParametros*>(w);
        if (!d || !d->isVisible()) continue;
        reloj->stop();
        *mostrado = true;
        d->activateWindow();
        QApplication::setActiveWindow(d);
        QTest::qWaitForWindowActive(d, zbt::test::kEsperaMs);
        accion(*d);
        return;
      }
    });
    reloj_->start();
  }
  bool mostrado() const { return *mostrado_; }

 private:
  std::shared_ptr<bool> mostrado_;
  std::unique_ptr<QTimer> reloj_;
};

// Types into row i as a user does: enters the box, replaces its text, leaves with Tab.
inline void Teclear(dlgParametros& d, int fila, const QString& texto) {
  QLineEdit* t = d.txtCampo(fila);
  t->setFocus(Qt::TabFocusReason);
  t->selectAll();
  if (texto.isEmpty()) QTest::keyClick(t, Qt::Key_Delete);
  for (const QChar c : texto) {
    // Letters beyond ASCII have no key code of their own: they come as text.
    if (c.unicode() < 128) QTest::keyClick(t, c.toLatin1());
    else QTest::sendKeyEvent(QTest::Click, t, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  QTest::keyClick(t, Qt::Key_Tab);
  QTest::qWait(10);  // a refused row takes the focus back once the key is done
}

}  // namespace zbt::test
