#pragma once
// What a scale sent, turned into selling units. The configured unit of the
// scale applies (CfgUndMedBascula: "LB" x 500, "KG" x 1000, anything else
// grams as read); the divisor is the grams of one selling unit (1 or less
// counts as 1). Numbers are read with either decimal mark, as a typed number
// is (contexto/Conversiones.h).
#include <QString>
#include <cstdint>

class QTimer;
namespace zbt::serial {
class PuertoSerie;
}

// A scale that answers a request: the answer starts with the request text
// CfgPedirPeso, then the weight, possibly wrapped in blanks and line breaks.
// Texto receives the answer without tabs and line breaks. 0 for another
// prefix, a weight that is no number, or one not above 0.
float LeerPeso(QString& Texto, std::int16_t Divisor);

// A scale that sends lines "ST,GS,Wt:+ 1.25,kg" CR LF by itself (ST stable or
// US unstable, both accepted). The first complete weight line above 0 gives
// the result: the caller's polling timer stops and the port closes, and Texto
// holds that line's weight text. Without one the result is 0, timer and port
// stay as they are, and Texto keeps only the unfinished last line, so the
// caller appends the next read to it.
float LeerPesoGS(QString& Texto, zbt::serial::PuertoSerie* Puerto, QTimer* Timer, std::int16_t Divisor);
