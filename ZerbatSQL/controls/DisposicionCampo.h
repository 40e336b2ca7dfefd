#pragma once
// The layout of a field control in twips: the places of its eight parts and
// its own width, as the width, style, data type and multi-line steps leave
// them. Kept apart from the widgets so the rules read (and test) on their own.
#include <QString>

#include "libs/ZbtAdoDB/ValoresCampo.h"

// The eight parts of a field control, in the order they are told.
enum class ParteCampo { lblCampo, shaCampo, txtCampo, txtCampoML, Casilla, cmdBuscar, ShaST, lblDes, Cuenta };

struct LugarParte {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  bool operator==(const LugarParte&) const = default;
};

class DisposicionCampo {
 public:
  DisposicionCampo();  // the design places, before any property is set

  LugarParte& operator[](ParteCampo p) { return partes_[static_cast<int>(p)]; }
  const LugarParte& operator[](ParteCampo p) const { return partes_[static_cast<int>(p)]; }

  int T = 0, X = 0, D = 0;  // the stored title, value and description widths
  int W = 0;                // the control's own width

  void AnchoTit(int v, bool nulo);
  // A value that is not a whole number leaves X as it was (every step still runs).
  void AnchoTxt(int v, bool nulo, bool valido);
  void AnchoDes(int v);
  // The style's name compared in upper case; returns the name as applied.
  void Estilo(const QString& nombre, zbt::ado::TipoValor tipoDatos);
  void TipoDatos(zbt::ado::TipoValor tipo);
  // False when the height would be negative (the steps before it are done).
  bool Multilinea(int alto);

 private:
  LugarParte partes_[static_cast<int>(ParteCampo::Cuenta)];
};
