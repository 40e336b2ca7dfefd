#pragma once
// Numbers read and written as the original language did, with the program's
// fixed regional setting (never the machine's locale).
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace zbt::vb {

// A number read from text, kept exact: digits × 10^exponent.
struct DecimalText {
  bool negative = false;
  QByteArray digits;  // ASCII digits, at least one
  int exponent = 0;
  double toDouble() const;  // ±inf when out of range
};

// The reading of a numeric text: blanks around, a sign before or after, a
// number in parentheses (negative), a leading "$", thousands marks in the
// integer part, the decimal point, an exponent (E or D), "&H" and "&O".
std::optional<DecimalText> parseNumber(QStringView text);
// The same reading with other marks (a decimal comma and thousands points, for example).
std::optional<DecimalText> parseNumber(QStringView text, QChar decimal, QChar thousands);

// Empty (an invalid QVariant) counts as 0; Null (a valid but null QVariant) as nothing.
bool isEmptyValue(const QVariant& v);
bool isNullValue(const QVariant& v);
// Null or Empty: no value at all (a column read as NULL, a field never set).
// A null text or a zero is a value.
bool isNullOrEmpty(const QVariant& v);

bool IsNumeric(const QVariant& value);
// Raise error 13 for text that is not a number and for Null; 6 when out of range.
double CDbl(const QVariant& value);
int16_t CInt(const QVariant& value);
int32_t CLng(const QVariant& value);
uint8_t CByte(const QVariant& value);

// Flags: numbers (non-zero is true, as -1), numeric text, "True"/"False" and
// "Verdadero"/"Falso" in any case; error 13 otherwise.
bool CBool(const QVariant& value);
// The yes-words of a Si/No answer: Sí, Si, S, Yes and Y in any case, blanks
// around ignored; any other text, an empty one included, is no.
bool isYesWord(const QString& text);
// A flag as typed, stored or read from a workbook cell: a number other than
// 0 (also as text), True, Verdadero and the yes-words are set; 0, False,
// Falso, No and N, an empty text and Null are not (words in any case, blanks
// around ignored). Any other value reads as no flag: nothing.
std::optional<bool> readFlag(const QVariant& value);
// The same, never failing: what reads as no flag is not set.
bool isFlagSet(const QVariant& value);

// The leading number of a text, "." always the decimal point; blanks, tabs and
// line feeds anywhere are ignored; 0 when there is none.
double Val(const QString& text);

// Halves go to the even neighbour.
double roundHalfEven(double value);
double Round(double value, int decimals = 0);
// Int (towards minus infinity) and Fix (towards zero).
double Int(double value);
double Fix(double value);

// Up to 15 significant digits as QString::number(value, 'g', 15) writes
// them ("1e+16" beyond), zero without a sign; bulk paths turn every number
// cell into text, and this is a fraction of Qt's cost.
QString G15(double value);
// Text of a number: up to 15 significant digits, "1E+16" beyond.
QString CStr(double value);
// Like CStr but with a leading blank for non-negative values and no zero before the point (" .5").
QString Str(double value);

}  // namespace zbt::vb
