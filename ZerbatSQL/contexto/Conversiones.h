#pragma once
// Conversions used all over the program: dates for SQL and from typed parts,
// numbers and amounts typed with either decimal mark (the rightmost "." or ","
// is the decimal point, the others thousands marks; a mark that repeats with
// three digits after each, as in "1.500.000", is a thousands mark and the
// number has no decimals), numbers for SQL and an amount in Spanish words
// for printed documents.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

#include "platform/vb/Currency.h"
#include "platform/vb/Decimal.h"

// "YYYY/MM/DD"; the time is not written.
QString FechaSQL(const QDate& fecha);
QString FechaSQL(const QDateTime& fecha);

// A date text in Formato (the short date format when empty) from day, month and
// year texts; a missing part comes from the working date (today when unset).
// Parts that make no date give today's date.
QString ArmarFecha(const QString& Dia, const QString& Mes, const QString& Anio, const QString& Formato = QString());

// Reads a date text written in the day-month-year order of Formato; "-" and "/"
// both separate. A text or format of other than three parts: a message, and today.
QDate ConvertirAFecha(const QString& Fecha, const QString& Formato);

// The last day of the date's month (February has 29 days in years divisible by 4).
QDate CalcularFinMes(const QDate& Fecha);

// A text that reads as a number typed with the program's marks, or with a
// decimal comma and thousands points ("1.500.000", "1.500,25").
bool EsNumeroTecleado(const QString& texto);

// The decimal mark of a typed number: the rightmost "." or ",", or none (a
// null QChar) when the text has no mark or only thousands marks ("1.500.000").
QChar MarcaDecimal(const QString& texto);

// The typed number with only digits, "-" and its decimal mark written as
// Separador ("1.500,25" gives "1500.25", "1.500.000" gives "1500000"); no
// check that it is a number: zbt::ado::NumeroSQL writes it into SQL.
QString NormalizarNumero(const QString& Numero, const QString& Separador = QStringLiteral("."));

// A typed number read exactly, whatever decimal mark was typed (the marks
// read as NormalizarNumero reads them: "300,25" is 300.25, "1.500.000" one
// and a half million); nothing when the text is empty or no number.
std::optional<zbt::vb::Decimal> NumeroExacto(const QString& Numero);

// A typed number read whatever decimal mark was typed; 0 when empty; a text
// that is no number: a message and the value of its leading number.
double ConvertirANumero(const QString& Numero, const QString& Separador = QStringLiteral("."));

// A typed amount read whatever decimal mark was typed; 0 when empty or
// unreadable as a plain number. Other characters before the decimal point
// raise error 13 (zbt::vb::VbError) to the caller.
zbt::vb::Currency ConvertirAMoneda(const QString& Valor);

// The number with exactly that many decimals.
QString FormatearDecimales(double Valor, int Decimales);

// An amount (zero or more, at most two decimals) in Spanish words, in capitals,
// one blank between words; a single blank above 999999999999.99. The caller
// adds the currency word.
QString NumeroEnLetras(double Valor);
// The words of one group of three digits (0 to 999), one blank between words.
QString CentenasEnLetras(int Numero);
