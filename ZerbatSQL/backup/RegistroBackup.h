#pragma once
// The backup area's windows ("FrmBackUP", and "DialogoBackUP", the same
// window on its backup page) and the command of "E&ventos" in the menu
// "Test" (an SQL dump of the session's database into the program folder's
// BackUPs). Called by the start-up before the main window is built.
void RegistrarVentanasBackup();
