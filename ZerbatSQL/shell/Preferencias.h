#pragma once
// The program's per-user settings that the shell reads and writes.
#include <QString>

// "Opciones" / "Mostrar sugerencias al iniciar": "1" (or missing) shows the
// tip of the day at start, "0" does not.
bool MostrarSugerenciasAlIniciar();
void GuardarMostrarSugerencias(bool mostrar);
