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

// The column's old value as the key condition of an UPDATE compares it: the
// stored value exactly (a date keeps its time, a number is not rounded).
QString ValorLlave(const CampoBD& campo);
