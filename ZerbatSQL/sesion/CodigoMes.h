#pragma once
// Month codes: four characters, the last two digits of the year and the month
// as two digits ("2403" is March 2024). Every year has two more months than
// the calendar: "00", the opening month that holds the opening balances, and
// "13", the closing month of the year-end entries. Counting back, the month
// before 01 is 00 of the same year and the month before 00 is 12 of the year
// before.
#include <QDate>
#include <QString>

// The month code of a date ("" for an invalid date).
QString CodigoMes(const QDate& fecha);
// The month code before Mes; "" when Mes is not a month code.
QString MesAnteriorDe(const QString& Mes);
// The opening and the closing month of a year (four digits or two).
QString MesApertura(const QString& anio);
QString MesCierre(const QString& anio);
// The date a jump to a month lands on: 1 January for an opening month, the
// last day of the month otherwise (the closing month lands on 31 December).
// Years are read as 20YY. Invalid for a text that is no month code.
QDate FechaDeMes(const QString& Mes);
