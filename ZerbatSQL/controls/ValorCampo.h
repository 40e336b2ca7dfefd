#pragma once
// The rules a field control applies to its value and to what is typed,
// apart from the widgets: blanks, the percentage rule, the truth of a value,
// what each way of producing a value allows, and the character filter.
#include <QString>
#include <QVariant>

#include "libs/ZbtAdoDB/ValoresCampo.h"

// While the text holds two blanks in a row, every pair becomes one and the
// ends are trimmed; a text without a double blank is left exactly as it is.
QString ColapsarBlancos(const QString& texto);
QVariant ColapsarBlancos(const QVariant& valor);
// The text of a one-line box: each line break (CR LF as one) and tab a blank.
QString UnaLinea(const QString& texto);

// A value as the field shows it: Null as "", numbers in the program's
// regional form, truth values as "Verdadero"/"Falso".
QString TextoDeValor(const QVariant& valor);

// Multi-line values keep the CR LF line ends the system stores; the box
// shows each of them as one line break.
QString LineasDeCaja(const QString& valor);
QString LineasDeValor(const QString& caja);

// "PERCENT", or a format whose last non-blank character is "%".
bool EsFormatoPorcentaje(const QString& formato);

// The truth of a value for a logical field: 1 and -1 (also as text, and a
// true truth value) are true, other numbers, Null and empty false; a text is
// true when it is one of the yes-words.
bool VerdadCampo(const QVariant& valor);

// "LCASE", "UCASE" or "TCASE" (upper-cased) in their case; other formats leave the text.
QString AplicarCaso(const QString& texto, const QString& formato);

// What a way of producing the value (compared upper-cased) lets the user do.
struct PermisosGenerar {
  bool Suprimir;        // Delete in the single-line box
  bool Escribir;        // typing in the single-line box
  bool Generar;         // an empty box gets a generated value on focus
  bool FiltrarMultilinea;  // only Enter, page and arrow keys in the multi-line box
};
PermisosGenerar PermisosDe(const QString& formaGenerar);

// The character filter of the single-line box after the host saw the key:
// returns the character code that reaches the box (0 discards it). A
// number takes the program's decimal separator whichever of "," or "." is typed.
int FiltrarCaracter(int keyAscii, zbt::ado::TipoValor tipoDatos, const QString& formato, const QString& formaGenerar,
                    const QString& textoActual);
