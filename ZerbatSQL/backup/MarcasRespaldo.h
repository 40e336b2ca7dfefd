#pragma once
// The marks a backup folder's script (ZbtBackUP.h) is read by: the end of a
// section ("[FINSECCION]", any case), the line that closes a table's
// definition ("#FILE = "), the headers of its blocks ("#  DEFINICION DE
// TABLAS") and the start of a definition ("CREATE TABLE `"). The restore
// (ZbtRestore.h) takes a mark only at the start of a line, and the backup
// writes no table definition holding one where a reader could take it for
// a mark.
#include <QString>

// A table's definition as the backup writes it: a mark inside a literal (a
// column or table comment, a default value) gets a backslash before its last
// character, which the server reads away (the restore creates the tables in
// the dump mode, with backslash escapes), so the table comes back exactly as
// it was. A mark anywhere else (a name) cannot be escaped: marcaEnNombre
// then receives it and the definition must not be written.
QString EscaparMarcasRespaldo(const QString& definicion, QString& marcaEnNombre);

// Where the first line of texto at or after desde begins with inicio (the
// text's own start counts as the start of a line); -1 when none does.
qsizetype InicioDeLinea(const QString& texto, const QString& inicio, qsizetype desde = 0);
