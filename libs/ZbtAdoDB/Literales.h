#pragma once
// The one way values become SQL literals. Every statement the system builds
// from a value (the recordsets' writer, the form records, the table model,
// script and view parameters, the parameter lists' conditions) writes it
// through Literal(), so a value is written the same everywhere and reads back
// as it was:
//
// | value                      | literal                                        |
// |----------------------------|------------------------------------------------|
// | Null (invalid QVariant)    | NULL                                           |
// | text                       | 'text' (Comillas.h: quotes doubled, controls as X'..') |
// | whole numbers              | digits, never in the machine's format          |
// | double                     | the shortest text that reads back equal ("0.1", "1e+300") |
// | Currency, Decimal          | every digit, "." as decimal point              |
// | flag (bool)                | -1 / 0, as the system stores flags             |
// | date                       | 'YYYY-MM-DD' (separator by choice: '/')        |
// | time                       | 'hh:mm:ss' plus '.zzz' when there are milliseconds |
// | date and time              | 'YYYY-MM-DD hh:mm:ss[.zzz]'                    |
// | bytes                      | X'..' ('' when empty)                          |
//
// Numbers that are not finite have no literal and are written NULL. Names
// and LIKE patterns are in Comillas.h; the escaped form of SQL dumps in
// LiteralesVolcado.h.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include "libs/ZbtAdoDB/Comillas.h"

namespace zbt::ado {

struct FormaLiteral {
  // Between year, month and day: the program's own statements write '/'.
  QChar separadorFecha = u'-';
  // False for the bracket form of scripts ([X]): the same literal without
  // its surrounding quotes (the quotes inside still doubled).
  bool conComillas = true;
};

QString Literal(const QVariant& valor, const FormaLiteral& forma = {});

QString LiteralLogico(bool valor);
QString LiteralNumero(double valor);
QString LiteralFecha(const QDate& fecha, const FormaLiteral& forma = {});
QString LiteralHora(const QTime& hora, const FormaLiteral& forma = {});
QString LiteralFechaHora(const QDateTime& fechaHora, const FormaLiteral& forma = {});
QString LiteralBinario(const QByteArray& bytes);

}  // namespace zbt::ado
