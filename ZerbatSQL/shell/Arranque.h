#pragma once
// The program's start: the main window is created here, the start-up wires
// the other areas to it through its host interface, then its load runs and
// it is shown. The start-up never needs the main window's class.
#include <functional>

class AnfitrionVentanas;

// Creates the main window, calls Conectar with it, runs its load and shows it;
// the event loop's result, or 1 when the load ended the program.
int ArrancarVentanaPrincipal(const std::function<void(AnfitrionVentanas& anfitrion)>& Conectar);
