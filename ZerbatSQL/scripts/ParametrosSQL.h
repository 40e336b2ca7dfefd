#pragma once
// What scripts and query views share about their typed parameters: the
// declaration grammar, the session keywords, and the substitution of the
// values into the SQL text. Every value enters the text through the quoting
// helper by its type, so a value can never change the statement's meaning.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace zbt::basic {
class ZbtParametros;
class ZbtParametro;
}  // namespace zbt::basic
class Sesion;

// One entry of a declaration list: "Name Type Default origin further words".
struct DeclaracionParametro {
  QString nombre;
  QString tipo;     // upper case, "TEXTO" when not written
  QString defecto;  // upper case
  QString origen;   // lower case
  QStringList resto;
};

// The list split at ",", entries trimmed, empty ones skipped, each cut at
// single blanks into words (two blanks in a row give an empty word).
std::vector<DeclaracionParametro> LeerDeclaraciones(const QString& lista);

// The date a default keyword stands for ("PDA", "UDA", "PDM", "UDM",
// "FECHAPROG", "HOY"), from the session's working dates.
std::optional<QDate> FechaDeClave(const Sesion& sesion, const QString& clave);
// True for the default keywords that name a date or the previous value.
bool EsClaveDefecto(const QString& clave);

// The session value of a parameter named after a session keyword that
// scripts and views both know (FECHADIA, SUCURSAL, MESACT, PTOACT ...);
// nothing for any other name. A keyword whose source holds nothing gives an
// empty value, so the parameter is asked.
std::optional<QVariant> ValorSesion(Sesion& sesion, const QString& nombre);

// The type of a parameter whose value is a piece of SQL the program built
// (through the quoting helper), such as a search condition: inserted as it
// is and never asked to the user.
inline const QString kTipoSQL = QStringLiteral("SQL");

// The parameter's value as it enters a statement: in the delimited form a
// literal of its type ('text' with quotes doubled, 'YYYY/MM/DD', a checked
// number, -1 or 0); in the bare form the same without the quotes, for a
// placeholder that stands inside a literal or an identifier.
QString LiteralParametro(const zbt::basic::ZbtParametro& p, bool delimitado);

// The values into a text in one pass over it, as written: each "[Name]"
// (unless the delimiter is "[") and each delimited name, names in any letter
// case, is replaced where it stands, and what a value holds is never read
// again, so a value holding "{B}" or "[B]" stays text and two values never
// join into SQL. Where the placeholder stands decides its form:
// - in code, the delimited form becomes a blank, the literal and a blank;
//   the bracket form the bare value, taken only when it is one number or
//   word (a parameter of type "SQL" goes in as it is);
// - inside a literal or a quoted name, the value as its content, with that
//   quote doubled (the delimited form keeps its blanks);
// - inside a comment nothing is replaced.
// Nothing when a bare value would not be one number or word in code.
std::optional<QString> SustituirParametros(const QString& texto, const zbt::basic::ZbtParametros& parametros,
                                           const QString& sepIni, const QString& sepFin);
// True for the delimiters substitution works with: "{", "[" or a blank.
bool DelimitadorValido(const QString& sepIni);
// The delimiters a declared choice gives: "{" braces, "[" brackets, "" a
// blank on both sides; false (and nothing changed) for anything else.
bool ElegirDelimitadores(const QString& eleccion, QString& sepIni, QString& sepFin);

// "Name = value" given to a collection: the named parameter takes the
// trimmed value and is marked given. A collection that is missing or empty
// ignores it; a text without exactly one "=", or a name it does not hold,
// gets the message "El parametro <name> No esta definido".
void AsignarParametro(zbt::basic::ZbtParametros* parametros, const QString& DefParam);

// The parameters not settled yet are copied into a collection of questions
// (the settled ones are locked) and shown through `mostrar`; each answer
// then goes back to its parameter. False when the user cancelled.
bool PreguntarFaltantes(zbt::basic::ZbtParametros& parametros,
                        const std::function<bool(zbt::basic::ZbtParametros&)>& mostrar);
