#pragma once
// Runs a file of SQL statements on the session's data environment, statement
// by statement or all or nothing, and reports what failed. The text follows
// the program's script conventions (libs/ZbtAdoDB/GuionSQL.h): statements end
// with ";" at the end of a line, "#" and "/* */" comments, routine blocks
// between "#RUTINA" and "#FINRUTINA".
//
// The report: "Sentencias Ejecutadas: N" + CR LF, then one entry per failed
// statement: CR LF + "/****  Error en linea: L    *****/" + CR LF + the
// statement ("Error [#RUTINA] en linea: " for a routine), L the 0-based line
// that ended it. All or nothing stops at the first failure and answers
// "Error Ejecutando Script (No se afecto ningun Registro): " + CR LF + the
// entries; inside a transaction the caller already opened, the run is
// rolled back to its own savepoint and the caller's work stays.
#include <QString>

namespace zbt::ado {
class ZbtADO;
}

class GrillaScript;

// TablaTemporal: the script works on a temporary copy of that table (an
// earlier copy is dropped first, never the table). With a grid nothing runs:
// every statement is listed in it. TextoAdicional is appended after the
// file's text. ED: the data environment the script runs on.
QString EjecutarScript(zbt::ado::ZbtADO& ED, const QString& ArchivoScript, bool& FinalizadoOk, const QString& TablaTemporal = {},
                       bool TodoOnada = false, GrillaScript* Grilla = nullptr, const QString& TextoAdicional = {});

// Adds one statement to the preview grid: numbered rows, the statement in
// column 1, the row as tall as its lines.
void AgregarTextoLog(GrillaScript& Grilla, const QString& Texto);
