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
// | Numero        | typed with either decimal mark, exactly, a     | exactly as held, or a text read as a typed amount |
// |               | power of ten after it too ("1e5"); a text that | (digits, marks, one sign); any other text fails   |
// |               | is no number, or one the marks would misread   |                                                   |
// |               | ("(5)", "&H10"): no literal                    |                                                   |
// | Fecha         | 'YYYY/MM/DD' of a day-first date; a text that  | 'YYYY/MM/DD'; a text that is no date fails        |
// |               | is no date raises error 13                     |                                                   |
// | Logico        | -1 for a set flag (vb::isFlagSet), else 0      | -1 / 0 by vb::readFlag (the same yes and no       |
// |               |                                                | words); a value that is neither fails             |
// | Clave         | the password's digest (LiteralClave)           | the password's digest (LiteralClave)              |
// | any other     | the text, quoted                               | the text, quoted                                  |
//
// The toolbar's rule leaves an empty value to its caller (NULL, '' or the
// column's DEFAULT by the field's definition); the lines' rule writes an
// empty number 0, so a line's Cant or DtoDir never drops out of a sum. A
// value that fails under the lines' rule has no literal: its caller refuses
// the line or the imported row and says which field, never writing a NULL
// or a No in its place. The text "NULL" stands for no value under both.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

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
// where the toolbar's rule leaves the value to the caller, or where the
// value fails under the lines' rule (see the table above).
QString LiteralValor(const QVariant& valor, TipoValor tipo, ReglaValores regla);
// The lines' rule: the literal, or nothing when the value does not read as
// its type. tecleado: the value was typed or read in, not loaded as stored
// (a stored password digest is written back as it is).
std::optional<QString> LiteralLinea(const QVariant& valor, TipoValor tipo, bool tecleado = true);
// A password field's literal: the digest of what was typed, never the text;
// a stored digest that was not typed over goes back as it is.
QString LiteralClave(const QString& texto, bool tecleado);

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
