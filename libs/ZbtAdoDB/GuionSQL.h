#pragma once
// The statements of an SQL script text, as ZbtADO::ExecuteScript runs them.
//
// - Lines may end with CR LF or LF. A UTF-8 byte-order mark is dropped.
// - A statement may span lines and ends on the line whose last character
//   (blanks trimmed) is ";"; its lines are joined with CR LF.
// - Outside routine blocks, a line beginning with "#" or "--" is a comment,
//   and a line beginning with "/*" opens a comment that ends at the first
//   "*/" (the text after it counts). A line beginning with the marker
//   "/*IGNOREERROR*/" is statement text, not a comment.
// - "#RUTINA" ... "#FINRUTINA" (upper case, first word of their lines) enclose
//   a routine (procedure, function, trigger) sent whole, whatever ";" its
//   body holds; inside, lines beginning with "#" are left out and lines keep
//   their indentation.
// - The same text also loads in the mariadb command-line client: inside a
//   routine block the client's lines "DELIMITER $$" and "DELIMITER ;" are
//   dropped, and a routine's trailing custom delimiter ("END$$") is removed.
//   With a custom delimiter a block may hold several routines, each ending
//   on the line that ends with the delimiter. For the client the "#RUTINA"
//   lines are plain comments.
// - Only a ";" that stands in code ends a statement: one inside a literal
//   ('...', "..."), a quoted name (`...`) or a comment does not; a comment
//   after the ";" on its line does not keep the statement open. A literal
//   may span lines; its lines are kept exactly as written, line ends
//   included, and none of them is read as a comment or a keyword
//   (LexicoSQL.h says how a text is read).
// - Scripts with parameters are cut from their text before any value goes
//   in, so a value never decides where a statement ends.
// - A statement without its ";" or a block without its "#FINRUTINA" at the
//   end of the text is not run.
#include <QString>
#include <QStringList>

#include <vector>

namespace zbt::ado {

struct SentenciaGuion {
  QString texto;
  int linea = 0;         // 0-based line that ended it
  bool rutina = false;   // came from a #RUTINA block
};

std::vector<SentenciaGuion> DividirGuion(const QString& texto);

// Statements written one after another on any lines (a view's before-open
// statements): cut at every ";" that stands in code, never inside a literal,
// a quoted name or a comment. Pieces without their ";"; pieces that hold
// only blanks and comments are left out.
QStringList DividirSentencias(const QString& texto);

// The script made to work on a temporary copy of one table: every `tabla`
// (between backquotes, any case) becomes `tabla_tmp` and every CREATE TABLE
// a CREATE TEMPORARY TABLE. A name written without backquotes stays.
QString GuionATemporal(QString texto, const QString& tabla);
// The statement that removes an earlier temporary copy, never the table itself.
QString BorrarCopiaTemporal(const QString& tabla);

}  // namespace zbt::ado
