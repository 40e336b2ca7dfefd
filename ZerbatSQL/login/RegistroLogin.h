#pragma once
// Puts the login area's windows in the window factory: the login window
// FrmMenu, in place of the shell's stand-in (call after the shell's).
void RegistrarVentanasLogin();
