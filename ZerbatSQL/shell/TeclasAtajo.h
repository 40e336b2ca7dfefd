#pragma once
// The letters that press a record-toolbar command: plain and with Ctrl. The
// index of a letter in its table is the number of the command it presses.

// Fills Programa().TeclasAtajo and TeclasAtajoCtrl with the character codes of
// their capital letters (0 = no key).
void CargarTeclasAtajo();
