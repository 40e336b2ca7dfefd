#pragma once
// A value put in a box as a person puts it: a click in the box, what it held
// selected from the keyboard (End, then Shift+Home), and the text typed key
// by key, each key carrying its text (an empty text deletes what was
// there). What the box checks or changes as keys come in (a filter of the
// characters a value takes, a lookup as the code is typed) happens as it
// does at the keyboard, which setText skips.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace zbt::test {

inline void Teclear(QWidget* caja, const QString& texto) {
  ASSERT_TRUE(caja && caja->isVisible() && caja->isEnabled()) << "no box to type " << texto.toStdString() << " into";
  QTest::mouseClick(caja, Qt::LeftButton);
  QTest::keyClick(caja, Qt::Key_End);
  QTest::keyClick(caja, Qt::Key_Home, Qt::ShiftModifier);
  if (texto.isEmpty()) QTest::keyClick(caja, Qt::Key_Delete);
  else QTest::keyClicks(caja, texto);
  QCoreApplication::processEvents();
}

}  // namespace zbt::test
