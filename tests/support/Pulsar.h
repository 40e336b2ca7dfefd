#pragma once
// A button pressed as a person presses it: a left click in its middle, on a
// button the person can reach. Where the person could not press it (no such
// button, hidden, greyed, covered there by another widget, or in a window
// behind another modal window) the test fails at the caller's line and
// nothing is pressed. A call to the command behind a button runs it
// whatever the button shows, so a button left greyed where a person needs
// it passes unseen there; a test of a person's path presses the button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <source_location>
#include <string>

namespace zbt::test {

// The button as a message names it: its object name, caption and tool tip.
inline std::string NombreBoton(const QAbstractButton& b) {
  return (b.objectName() + QStringLiteral(" \"") + b.text() + QStringLiteral("\" (") + b.toolTip() + QStringLiteral(")")).toStdString();
}

// Why a person could not press the button now; empty when one could.
inline std::string BotonInalcanzable(const QAbstractButton* boton) {
  if (!boton) return "there is no such button";
  const std::string nombre = NombreBoton(*boton);
  if (!boton->isVisible()) return "the button " + nombre + " is hidden";
  if (!boton->isEnabled()) return "the button " + nombre + " is greyed";
  QWidget* ventana = boton->window();
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != ventana)
    return "the button " + nombre + " is behind the modal window " + modal->metaObject()->className() + " " + modal->objectName().toStdString();
  QWidget* debajo = ventana->childAt(boton->mapTo(ventana, boton->rect().center()));
  if (debajo != boton && !boton->isAncestorOf(debajo)) {
    const std::string encima = debajo ? std::string(debajo->metaObject()->className()) + " " + debajo->objectName().toStdString() : "nothing";
    return "the button " + nombre + " is covered by " + encima;
  }
  return {};
}

// True when the button was pressed.
inline bool Pulsar(QAbstractButton* boton, std::source_location donde = std::source_location::current()) {
  const std::string porque = BotonInalcanzable(boton);
  if (!porque.empty()) {
    ADD_FAILURE_AT(donde.file_name(), donde.line()) << "a person cannot press it: " << porque;
    return false;
  }
  QTest::mouseClick(boton, Qt::LeftButton, Qt::NoModifier, boton->rect().center());
  return true;
}

}  // namespace zbt::test
