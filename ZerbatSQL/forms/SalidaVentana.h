#pragma once
// "Salir" of a data window (the master-detail and documents windows): the
// user leaves the program, closes the window or goes back. Leaving the
// program asks every other window to close, the launcher last; a window
// holding unsaved data may refuse, and the program then stays open with it.
class QWidget;
class AnfitrionVentanas;
struct ArgsSalida;

// Asks "¿Que desea hacer?" ("Salir del Sistema; Cerrar Formulario; Volver",
// closing the box goes back). a.OpResp is true when the window goes; it is
// closed once the toolbar's command has ended.
void PreguntarSalida(QWidget& ventana, AnfitrionVentanas* anfitrion, ArgsSalida& a);
