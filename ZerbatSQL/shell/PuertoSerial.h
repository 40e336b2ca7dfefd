#pragma once
// The workstation's serial port as the program uses it: the stored settings
// applied to the port, opening it to scan codes or to ask the scale for a
// weight, and closing it. The windows that scan or weigh poll the port's
// Input from their own timers.
#include <QString>

#include "ZerbatSQL/shell/ConfRs232.h"

namespace zbt::serial {
class PuertoSerie;
}

// Applies the port number and the settings text to the port, without opening
// it. False when the port refuses either (a port name without number).
bool AplicarConfRs232(zbt::serial::PuertoSerie& MSCOM, const ConfRs232& conf);

// "CODIGO" (scanner) or "PESO" (scale; sends the weight request), in any
// case. True when the port is open for that purpose; never closes it first.
bool AbrirPuerto(zbt::serial::PuertoSerie& MSCOM, const QString& Proposito);

// Closes the port when open.
void CerrarPuerto(zbt::serial::PuertoSerie& MSCOM);
