#pragma once
// The exit button of the step windows shown maximised inside the main window
// (a bar of big buttons at the bottom, the exit button last): the button
// itself, Enter and Esc pressing it, the frame shown maximised once and
// closed with the window.
class QKeyEvent;
class QPushButton;
class QWidget;

// The button without caption, its picture and tip; Enter on it presses it.
QPushButton* CrearBotonSalir(QWidget* barra);
// The window takes the focus when a person clicks where no control is (a
// list's caption, the page behind the tabs) and when its frame is activated,
// so Enter and Esc still reach it.
void RecibirTeclas(QWidget* ventana);
// The window's frame shown maximised the first time the window is shown.
void MaximizarMarco(QWidget* ventana, bool& maximizada);
// Enter, and Esc while it is the cancel button, press the exit button; true
// when the key was taken.
bool TeclaSalir(const QKeyEvent* e, QPushButton* salir, bool escCancela = true);
// Closes the window with its frame (the window alone when it has none).
void CerrarConMarco(QWidget* ventana);
