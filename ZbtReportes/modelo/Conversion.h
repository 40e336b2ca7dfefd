#pragma once
// The conversions the definition readers use. Texts are read with the
// system's fixed Spanish rules, never the machine's; a text that is no number
// (or no true/false word) raises TiposNoCoinciden, a number too large for
// its type Desbordamiento. Whole numbers round halves to the even neighbour.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zbt::report::conv {

quint8 aByte(const QString& texto);
qint16 aEntero(const QString& texto);
qint32 aLargo(const QString& texto);
float aSimple(const QString& texto);
bool aBooleano(const QString& texto);
// The word a true/false value is written with ("Verdadero", "Falso").
QString textoBooleano(bool valor);

// Whole numbers from a number already read.
quint8 aByte(double valor);
qint16 aEntero(double valor);

// The whole text reads as a number under the Spanish rules.
bool esNumerico(const QString& texto);
// The number at the start of the text, "." as the decimal point, blanks
// inside skipped; 0 when there is none.
double numeroInicial(const QString& texto);

// A date written with a date pattern such as "dd/mmmm/yyyy" (Spanish month names).
QString formatoFecha(const QDate& fecha, const QString& patron);

}  // namespace zbt::report::conv

namespace zbt::report::conv {
// A recordset value as text: numbers and dates as the Spanish rules write them.
QString textoDeValor(const QVariant& valor);
}  // namespace zbt::report::conv
