#pragma once
// What the transfer panel (panel 3) shows of the transfer out on screen: the
// transfer button's caption says what pressing it will do next, the state
// label what was found. Each state is one row of a table; a state that
// leaves the label alone keeps whatever the previous run wrote there.
#include <QString>

class MarcosOpciones;

enum class EstadoTraslado {
  SinPar,         // no pair row: pressing makes the entry
  ParSinTE,       // the pair row had lost its entry and was removed
  PuestoErrado,   // the entry sits at another workstation than the destination
  Iguales,        // the entry's quantities match the exit's
  ItemsErrados,   // the items differ
  TESinItems,     // the exit has items, the entry none: pressing makes a new entry
  Efectuado,      // just made or repaired
  OtroPuesto,     // checked at another workstation than the one the exit left from
  ParSinEntrada,  // the pair row names no entry (the check of one pair)
  EntradaVacia,   // the entry has no items, the exit has (the check of one pair)
  CuentaDistinta, // the entry has another number of items (the check of one pair)
};

// Sets the caption and, when the state names one, the label.
void MostrarEstadoTraslado(const MarcosOpciones& marcos, EstadoTraslado estado);

// The three text boxes "Sale de:", "Entra a:" and "TE No.".
void MostrarPuntosTraslado(const MarcosOpciones& marcos, const QString& sale, const QString& entra, const QString& numero);

// What the panel shows now (for the window's callers and tests).
QString TextoPanel(const MarcosOpciones& marcos, const QString& control);
