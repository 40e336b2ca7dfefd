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
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "tests/ZerbatSQL/demo2/EmpresaDemo.h"

namespace zbt::test {

// The toolbar's buttons by their place.
enum BotonBarra { kPrimero = 0, kAnterior = 1, kSiguiente = 2, kUltimo = 3, kNuevo = 4, kEditar = 5, kCancelar = 6, kGuardar = 7 };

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

  static QWidget* Foco() { return QApplication::focusWidget(); }

  // A click in the middle of the widget (or at a point of it), given to its
  // window where the pointer is, as the window system gives it: what lies
  // on top there takes it.
  static void Clic(QWidget* w, QPoint punto = {}) {
    ASSERT_TRUE(w && w->isVisible()) << "nothing to click";
    QWidget* tope = w->window();
    ASSERT_TRUE(tope->windowHandle());
    QTest::mouseClick(tope->windowHandle(), Qt::LeftButton, {}, w->mapTo(tope, punto.isNull() ? w->rect().center() : punto));
    QCoreApplication::processEvents();
  }
  static void Pulsar(BotonesStandard& b, int boton) { Clic(b.cmdBD(boton)); }

  // The box of a field its value is typed in (or ticked).
  static QWidget* Caja(Campo& c) {
    if (c.EsMultilinea) return c.txtCampoML();
    if (c.TipoDatos() == QLatin1String("LOGICO")) return c.Casilla();
    return c.txtCampo();
  }

  // Keys to whatever has the focus, one by one.
  static void Escribir(const QString& texto) {
    for (QChar ch : texto) {
      QWidget* w = Foco();
      ASSERT_TRUE(w) << "nothing has the focus to type " << texto.toStdString() << " into";
      QTest::keyClick(w, char(ch.toLatin1()));
    }
    QCoreApplication::processEvents();
  }
  static void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mods = {}) {
    QWidget* w = Foco();
    ASSERT_TRUE(w) << "nothing has the focus";
    QTest::keyClick(w, tecla, mods);
    QCoreApplication::processEvents();
  }

  // A script of what a person does in the fields: "@n" clicks field n's
  // box, "\t" is Tab, "\r" Enter, anything else is typed.
  template <class Ventana>
  static void Hacer(Ventana& v, const QStringList& pasos) {
    for (const QString& p : pasos) {
      if (p.size() > 1 && p.startsWith(QLatin1Char('@')))
        Clic(Caja(v.campo(p.mid(1).toInt())));
      else if (p == QLatin1String("\t"))
        Tecla(Qt::Key_Tab);
      else if (p == QLatin1String("\r"))
        Tecla(Qt::Key_Return);
      else
        Escribir(p);
    }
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
