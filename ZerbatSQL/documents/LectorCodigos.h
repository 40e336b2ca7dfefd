#pragma once
// How the item dialogs of a definition take product codes, chosen per user
// and per definition with Ctrl+F8 in the documents window and kept in the
// user's settings ("ZerbatSQL", section the definition's code, key
// "UsarLector"): 0 typed by hand, 1 read by the barcode reader and edited,
// 2 read and saved at once.
#include <QString>

// The mode kept for the definition; 0 when none is kept or it is no mode.
int UsarLector(const QString& CodForm);
void GuardarUsarLector(const QString& CodForm, int modo);

// What the status bar says of a mode: "Usar lector en Forma: " and the mode.
QString TextoUsarLector(int modo);

// The user picks the definition's mode in a box of the three, the mode kept
// proposed (and kept when the box is closed without a choice); a mode other
// than the one kept is stored. The status bar tells the mode before and
// after. Gives the mode in force.
int ElegirUsarLector(const QString& CodForm);
