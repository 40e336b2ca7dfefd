#pragma once
// Puts the session's commands and windows in place: the date, month and
// "Opcion" commands of the menu "&Sistema", the window frmPuestos in the
// window factory, and the main window's cost-centre look-up.
class AnfitrionVentanas;

void RegistrarVentanasSesion();
void ConectarComandosSesion(AnfitrionVentanas& principal);
