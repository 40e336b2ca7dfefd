#pragma once
// Puts the login area's windows in the window factory: the login window
// FrmMenu and the users window frmUsuarios with its privilege editor, in
// place of the shell's stand-ins (call after the shell's).
void RegistrarVentanasLogin();
