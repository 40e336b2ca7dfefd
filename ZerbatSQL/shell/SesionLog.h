#pragma once
// The session log LogApp: opened by the main window's load, closed by its unload.
void IniciarLogSesion();
void FinalizarLogSesion();
