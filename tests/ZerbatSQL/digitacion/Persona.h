#pragma once
// What a person does at the keyboard and the mouse, and nothing else: a click
// given to the window where the pointer is (what lies on top there takes it),
// keys sent one by one to whatever has the focus, and the scripts of clicks,
// Tabs, Enters and texts the demo tests type into the fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"

namespace zbt::test::persona {


inline QWidget* Foco() { return QApplication::focusWidget(); }

// A click in the middle of the widget (or at a point of it), given to its
// window where the pointer is, as the window system gives it: what lies
// on top there takes it.
inline void Clic(QWidget* w, QPoint punto = {}) {
  ASSERT_TRUE(w && w->isVisible()) << "nothing to click";
  QWidget* tope = w->window();
  ASSERT_TRUE(tope->windowHandle());
  QTest::mouseClick(tope->windowHandle(), Qt::LeftButton, {}, w->mapTo(tope, punto.isNull() ? w->rect().center() : punto));
  QCoreApplication::processEvents();
}
// The toolbar button of a command.
inline void Pulsar(BotonesStandard& b, ComandoBarra comando) { Clic(b.cmdBD(comando)); }

// The box of a field its value is typed in (or ticked).
inline QWidget* Caja(Campo& c) {
  if (c.EsMultilinea) return c.txtCampoML();
  if (c.TipoDatos() == QLatin1String("LOGICO")) return c.Casilla();
  return c.txtCampo();
}

// Keys to whatever has the focus, one by one.
inline void Escribir(const QString& texto) {
  for (QChar ch : texto) {
    QWidget* w = Foco();
    ASSERT_TRUE(w) << "nothing has the focus to type " << texto.toStdString() << " into";
    QTest::keyClick(w, char(ch.toLatin1()));
  }
  QCoreApplication::processEvents();
}
inline void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mods = {}) {
  QWidget* w = Foco();
  ASSERT_TRUE(w) << "nothing has the focus";
  QTest::keyClick(w, tecla, mods);
  QCoreApplication::processEvents();
}

// Keys to the focus, one character at a time: a key of its own for an
// ASCII character, the character as the key's text for any other (as a
// keyboard layout or an input method sends it); or the whole text pasted
// with Ctrl+V as a keyboard sends it, the key and its control character.
inline void Caracteres(const QString& texto, bool pegar = false) {
  QWidget* w = Foco();
  ASSERT_TRUE(w) << "nothing has the focus to type " << texto.toStdString() << " into";
  if (pegar) {
    QGuiApplication::clipboard()->setText(texto);
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
  } else {
    for (const char32_t c : texto.toUcs4()) {
      if (c < 0x80) QTest::keyClick(w, char(c));
      else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
  }
  QCoreApplication::processEvents();
}

// A script of what a person does in the fields: "@n" clicks field n's
// box, "\t" is Tab, "\r" Enter, anything else is typed.
template <class Ventana>
void Hacer(Ventana& v, const QStringList& pasos) {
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

}  // namespace zbt::test::persona
