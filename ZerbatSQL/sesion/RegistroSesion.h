#pragma once
// Puts the session's commands and windows in place: the date, month and
// "Opcion" commands of the menu "&Sistema" (the menu hands each the session
// in force) and the window frmPuestos in the window factory. Called before
// the main window is built.
void RegistrarVentanasSesion();
