#pragma once
// The arguments of the record toolbar's events. Each event carries one struct
// by reference; a directly connected slot may change it and the toolbar goes
// on with what the slot left (a refusal, a cancel, the host's answer).
#include <QString>
#include <cstdint>

#include "ZerbatSQL/toolbar/ComandosBarra.h"

class cScriptSQL;
namespace zbt::ado {
class ZbtFuente;
}

// AntesDeGuardar: true stops the save.
struct ArgsCancelar {
  bool Cancel = false;
};
// EditarRegistro, AntesDeInsertar, Eliminar: false refuses.
struct ArgsOk {
  bool Ok = true;
};
// NuevoRegistro: false refuses; Valor1 is what the host chose for the record.
struct ArgsNuevoRegistro {
  bool Ok = true;
  QString Valor1;
};
// GuardarScript: the host adds its statements to the batch and runs it in one
// transaction (EjecutarLoteGuardar, LoteGuardar.h); Cancel true means the
// record was not saved.
struct ArgsGuardarScript {
  cScriptSQL* vSQL = nullptr;
  bool EsNuevo = false;
  bool Cancel = false;
  zbt::ado::ZbtFuente* FNTD = nullptr;
  int16_t PuestoDestino = 0;
  bool GenerandoCT = false;
};
// Salida: true when the host closes its window.
struct ArgsSalida {
  bool OpResp = false;
};
struct ArgsImprimir {
  QString Out;
};
// EstablecerOpc: the option panel of the definition's complement.
struct ArgsEstablecerOpc {
  uint8_t idx = 0;
};
// ActSubtotales: 1 master section, 2 detail section.
struct ArgsActSubtotales {
  uint8_t Seccion = 1;
};
// KeyDown on a toolbar button (VB key codes; Shift 1, Ctrl 2, Alt 4).
struct ArgsTeclaBoton {
  ComandoBarra Boton = ComandoBarra::Primero;
  int16_t KeyCode = 0;
  int16_t Shift = 0;
};
// CargoCampos: the bottom of the field layout in twips; a value the host
// assigns stays with the toolbar.
struct ArgsCargoCampos {
  float MaxY = 0;
};
// CambiarModo: the mode applied, and the running action.
struct ArgsCambiarModo {
  ModoBarra Modo = ModoBarra::Navegacion;
  long BtReg = 0;
};
