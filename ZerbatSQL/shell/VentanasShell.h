#pragma once
// Registers the shell's windows in the window factory: the splash window, the
// tip of the day, and the stand-in of the login window.
void RegistrarVentanasShell();
