#pragma once
// A person at the keyboard and the mouse in front of a demo window: clicks on
// a field's own box and on the toolbar's real buttons, keys sent to whatever
// has the focus, one at a time as a keyboard sends them, and what reached the
// database read back with the test's own SQL. The test never calls the
// window's own members to put a value in or to run a command: what a person
// cannot do, it does not do either, so a key that lands in the wrong field
// shows in the row written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "ListaModal.h"
#include "Persona.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "tests/ZerbatSQL/demo2/EmpresaDemo.h"

namespace zbt::test {

using namespace persona;

class Digitacion : public SesionDemo {
 protected:
  // The window of a launcher entry, in front and active, as a person finds it.
  template <class Ventana>
  std::unique_ptr<Ventana> AbrirActiva(const QString& item) {
    auto v = Abrir<Ventana>(item);
    if (!v) return v;
    v->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
    return v;
  }

  // No message the user saw carries the server's own words.
  void SinIngles() {
    static const char* const kIngles[] = {"Column",     "cannot be null", "Duplicate entry", "doesn't have", "Unknown",
                                          "for key",    "SQL syntax",     "Data too long",   "Incorrect",    "constraint"};
    for (const Prompt& p : dialogos().prompts())
      for (const char* palabra : kIngles)
        EXPECT_FALSE(p.text.contains(QLatin1String(palabra))) << "English on screen: " << p.text.toStdString();
  }
};

}  // namespace zbt::test
