#pragma once
// The one quoting helper: every value that comes from a user, a file, a
// workbook or a peer enters a statement through these functions.
//
// Program sessions run with NO_BACKSLASH_ESCAPES, so inside a quoted literal
// the only special character is the single quote, and doubling it is complete
// escaping. A text holding control characters that a literal cannot carry
// safely (NUL and the like) is written as a hexadecimal utf8mb4 literal, which
// the server reads back byte for byte.
#include <QString>
#include <QStringView>

namespace zbt::ado {

// 'text' with every single quote doubled (or _utf8mb4 X'..' for control
// characters). A null QString is written as NULL.
QString ValorSQL(const QString& texto);

// The text with every single quote doubled, without the surrounding quotes;
// for callers that put the quotes themselves.
QString DoblarComillas(const QString& texto);

// Whole numbers and decimals: the text when it is a plain number written with
// "." as decimal point, else NULL (never raw outside text).
QString NumeroSQL(const QString& numero);

// LIKE patterns: the escape character of every pattern the program builds.
inline constexpr char16_t kEscapeLike = u'!';
// The text with %, _ and the escape character escaped and quotes doubled,
// without surrounding quotes, so the text matches only itself.
QString TextoLike(const QString& texto);
// A whole condition: columna LIKE '<prefijo><text><sufijo>' ESCAPE '!'.
// prefijo and sufijo are wildcards the caller adds ("%", "" ...).
QString CondicionLike(const QString& columna, const QString& texto, const QString& prefijo,
                      const QString& sufijo);

// Identifiers from outside: `name` with backticks doubled. An empty name
// gives an empty text.
QString IdentificadorSQL(const QString& nombre);
// True for a plain name (letters, digits, _, $, and dots between parts) that
// can stand in a statement without quoting.
bool EsIdentificadorSimple(QStringView nombre);
// Whether a dot in a name separates the database from the table
// (base.tabla) or belongs to the name itself (a column "a.b").
enum class PuntoEnNombre { SeparaBase, ParteDelNombre };
// A table or column name handed in by a caller: a plain name (also
// base.tabla, unless the dot is part of the name) stays as written,
// anything else is quoted with backticks.
QString NombreSQL(const QString& nombre, PuntoEnNombre punto = PuntoEnNombre::SeparaBase);

}  // namespace zbt::ado
