#pragma once
// The menu bar of the main window, built from one table. Every entry and every
// menu carries its name as object name, so the areas that own the commands
// find them by name and connect to them.
class QMenuBar;

void CrearMenuPrincipal(QMenuBar* barra);
