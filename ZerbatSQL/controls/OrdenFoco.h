#pragma once
// The keyboard order of a part made after its window (a grid or a panel made
// when first reached). A widget made late joins the end of its window's Tab
// chain; these put its controls back where they stood when the part was made
// with the window.
class QWidget;

// The controls of `hecho` that Tab reaches go right after the last control
// of `anterior` that Tab reaches, in their own order. Nothing changes when
// `anterior` holds no such control.
void SeguirEnFoco(QWidget* anterior, QWidget* hecho);
