#pragma once
// The pick list's window, by class name, for the windows that create it so.
void RegistrarVentanasListas();
