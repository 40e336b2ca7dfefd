#pragma once
// The value rules of the definition-driven saves: how a field's value, by
// the field's type, becomes the literal a save writes. One implementation
// for every caller; where callers differ on purpose (an empty number, a text
// that reads as no date) the caller names its rule:
//
// | type          | ReglaValores::Registro (record toolbar, grid)  | ReglaValores::Lineas (item-dialog lines, imports) |
// |---------------|------------------------------------------------|---------------------------------------------------|
// | Null          | no literal (the caller's empty rule); a flag 0 | NULL; a number NULL, a flag 0                     |
// | empty text    | no literal; a flag 0                           | a number 0, a date NULL, a text ''                |
// | Numero        | typed with either decimal mark, exactly; a     | exactly as held or typed with the program's marks;|
// |               | text that is no number: no literal             | a text that is no number: NULL                    |
// | Fecha         | 'YYYY/MM/DD' of a day-first date; a text that  | 'YYYY/MM/DD'; a text that is no date: NULL        |
// |               | is no date raises error 13                     |                                                   |
// | Logico        | -1 for a set flag (vb::isFlagSet), else 0      | -1 when it reads as true (vb::CBool), else 0      |
// | any other     | the text, quoted                               | the text, quoted                                  |
//
// The toolbar's rule leaves an empty value to its caller (NULL, '' or the
// column's DEFAULT by the field's definition); the lines' rule writes an
// empty number 0, so a line's Cant or DtoDir never drops out of a sum.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace zbt::ado {

// A field's type, read once from the word its definition writes (any case):
// "TEXTO" and "TEXTOSL" Texto, "TEXTOML", "NUMERO", "FECHA", "LOGICO",
// "PASSWORD" Clave, "AUTONUMERICO"; any other word (none too) is Otro, whose
// values are written as texts: an unknown type is no load error.
enum class TipoValor { Texto, TextoML, Numero, Fecha, Logico, Clave, Autonumerico, Otro };
TipoValor LeerTipoValor(const QString& palabra);
// The text types the definitions name (Texto, TextoML): an empty one is ''
// and its key is quoted. Otro is written as a text but is none of them.
inline bool EsTipoTexto(TipoValor t) { return t == TipoValor::Texto || t == TipoValor::TextoML; }

enum class ReglaValores { Registro, Lineas };

// The literal of valor for a field of type tipo under the caller's rule; ""
// where the rule leaves the value to the caller (see the table above).
QString LiteralValor(const QVariant& valor, TipoValor tipo, ReglaValores regla);

// Numbers typed with either decimal mark: the rightmost "." or "," is the
// decimal point, the others thousands marks; a mark that repeats with three
// digits after each ("1.500.000") is a thousands mark.
//
// A text that reads as a number typed with the program's marks, or with a
// decimal comma and thousands points ("1.500.000", "1.500,25").
bool EsNumeroTecleado(const QString& texto);
// The decimal mark of a typed number: the rightmost "." or ",", or none (a
// null QChar) when the text has no mark or only thousands marks ("1.500.000").
QChar MarcaDecimal(const QString& texto);
// The typed number with only digits, "-" and its decimal mark written as
// Separador ("1.500,25" gives "1500.25", "1.500.000" gives "1500000"); no
// check that it is a number: NumeroSQL writes it into SQL.
QString NormalizarNumero(const QString& Numero, const QString& Separador = QStringLiteral("."));

// "YYYY/MM/DD"; the time is not written.
QString FechaSQL(const QDate& fecha);
QString FechaSQL(const QDateTime& fecha);

}  // namespace zbt::ado
