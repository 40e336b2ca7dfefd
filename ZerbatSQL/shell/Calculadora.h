#pragma once
// The calculator the menus and the windows open on a number.
#include <QString>
#include <cstdint>

#include "platform/vb/Currency.h"

// Opens the calculator on the number (a text that is no number becomes "0",
// also in the caller's variable). True when the user accepted; Resultado is
// then the result, rounded to Decimales unless that is -1.
bool UsarCalculadora(QString& Numero, zbt::vb::Currency& Resultado, std::int16_t Decimales);
