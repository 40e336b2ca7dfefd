#pragma once
// Puts the login area's windows in the window factory: the login window
// FrmMenu, the users window frmUsuarios with its privilege editor, the
// password dialog DlgPassword and the mail window frmMail, in place of the
// shell's stand-ins (call after the shell's), and installs the supervisor
// authorisation dialog in place of the session's stand-in.
void RegistrarVentanasLogin();
