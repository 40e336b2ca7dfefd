#pragma once
// How the table model writes names and values into the statements it builds.
// Every value goes through the data environment's quoting helper: texts
// quoted with their quotes doubled, binary values as hexadecimal literals,
// numbers only as plain numbers with "." as decimal point.
#include <QString>
#include <QVariant>

class CampoBD;

// The column's new value as the statement writes it (NULL for a null).
QString ValorEscrito(const CampoBD& campo);

// The value of a DOUBLE column without a fixed scale (CampoBD::EsReal): a
// number as it is, a text with the decimal mark MarcaDecimal finds in it (a
// repeated thousands mark, as in "1.500.000", is no decimal point), as the
// other number columns read a typed number, and its exponent when it has one. It is written as the shortest text that reads back as the
// same double. Raises VbError 13 for a text that is no number and VbError 6,
// naming the column, for a value beyond what a double holds.
double ValorReal(const QVariant& valor, const QString& columna);

// The column's old value as the key condition of an UPDATE compares it: the
// stored value exactly (a date keeps its time, a number is not rounded).
QString ValorLlave(const CampoBD& campo);
