#pragma once
// A private X display for the test programs whose windows need a real one.
// On the offscreen platform a middle click pastes nothing (it has no X
// selection), so a program that pastes with the middle button shows its
// windows on an Xvfb server of its own: the test main starts it before the
// application (on a free display, which the server names once it is ready)
// and stops it when the program ends. Listing the tests needs no display.
// A program asks for it with one line at namespace scope of one source:
//   ZBT_PANTALLA_X();
namespace zbt::test {

// Marks the program as one that needs the display; true, to initialise a static.
bool PedirPantallaX();
bool PantallaXPedida();
// Starts the server and points the program at it (DISPLAY, the xcb
// platform); false, told on the error output, when it cannot.
bool IniciarPantallaX();

}  // namespace zbt::test

#define ZBT_PANTALLA_X() [[maybe_unused]] static const bool zbtPantallaX = ::zbt::test::PedirPantallaX()
