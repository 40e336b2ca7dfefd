#pragma once
// Where a character of an SQL text stands: in statement code, inside a quoted
// literal or name, or inside a comment. The script splitter and the
// substitution of parameter values read texts through it, so that a ";", a
// placeholder or a comment mark is only taken as such where the server would
// take it so.
//
// The reading follows the program's sessions (NO_BACKSLASH_ESCAPES, no
// ANSI_QUOTES): '...' and "..." are literals, `...` a name, and inside each
// the only special character is its own quote, doubled to stand for itself.
// A connection in the dump mode (backslash escapes on) is read with
// barraEscapa: inside '...' and "..." a backslash also takes the character
// after it, so \' does not end the literal.
// "#" and "-- " (two dashes and a blank or control character) comment to the
// end of the line; "/*" to the next "*/", except the server's executable
// comments "/*!" and "/*M!", whose content is code.
#include <QChar>
#include <QString>
#include <QStringView>

namespace zbt::ado {

enum class ZonaSQL { Codigo, Literal, ComentarioLinea, ComentarioBloque };

class LectorSQL {
 public:
  explicit LectorSQL(bool barraEscapa = false) : barraEscapa_(barraEscapa) {}

  ZonaSQL zona() const { return zona_; }
  // The quote of the literal or name being read ('\'', '"' or '`').
  QChar comilla() const { return comilla_; }
  bool enCodigo() const { return zona_ == ZonaSQL::Codigo; }

  // Reads the mark that starts at texto[i] (one character, or two for a
  // doubled quote, "/*", "*/" and "-- ") and gives how many it took.
  int leer(QStringView texto, qsizetype i);
  // A line ends: a line comment ends with it.
  void finLinea() {
    if (zona_ == ZonaSQL::ComentarioLinea) zona_ = ZonaSQL::Codigo;
  }

 private:
  int leerCodigo(QStringView texto, qsizetype i);

  bool barraEscapa_ = false;
  ZonaSQL zona_ = ZonaSQL::Codigo;
  QChar comilla_;
};

// The marker of a statement whose refusal its author expects (error 99 of
// ErroresADO.h). It counts only where the server reads it as a comment of
// the statement's code: inside a value, a quoted name or another comment it
// is plain text, so nobody can turn a refused save into a success by typing
// it into a field.
inline const QString kMarcaIgnorar = QStringLiteral("/*IGNOREERROR*/");
bool LlevaMarcaIgnorar(QStringView sql, bool barraEscapa = false);

}  // namespace zbt::ado
