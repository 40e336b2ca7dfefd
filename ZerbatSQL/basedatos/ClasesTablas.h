#pragma once
// Who writes each table of a company: one line per table of the schema text,
// the contract the level accounts' grants (CuentasServidor.cpp) and the
// guards of the objects text are generated from.
//
// The passwords of the shared level accounts (levels 0 to 3) and of the
// guest ship with the program, so whatever they may write anyone who has the
// program writes with the SQL client. They write the business data the
// levels' windows keep (documents, masters, stock, counters...). What steers
// the program — users and their form rights, settings and module options,
// workstations and nodes, version records, mail profiles, definitions and
// scripts, synchronisation filters — is read by them and written only by the
// accounts with a password of their own (level 4 and 5, Admin, root): a value
// there reaches a manager's or an administrator's session as SQL, a host to
// connect to, a credential or a gate.
//
// A steering table that a level's window must write in part (a user's own
// password, a user's own mail profile) is granted
// to the levels as their business data are, and a guard on its rows lets
// through only the rows named here. A table the schema text gains gets a line
// here, or the test that reads the schema against this table fails.
#include <QString>
#include <QStringList>
#include <optional>

enum class EscrituraTabla {
  Niveles,        // business data: the level accounts write it as their profile says
  Propia,         // steering: only accounts with their own password write it
  Filas,          // steering: the levels write the rows `filas` names; a generated guard refuses the rest
  GuardiaPropia,  // steering: the levels write rows the table's own guard in the objects text lets by (usuarios)
  Ingreso,        // the login's own: only its definer routines touch it; the shared accounts hold nothing there
};

struct ClaseTabla {
  const char* tabla;
  EscrituraTabla escritura;
  // Filas: the rows the level accounts may write, a condition over the row
  // written as `{f}` (the guard puts NEW and OLD there).
  const char* filas = nullptr;
  // A column the level accounts do not read (a password digest, a mail
  // password); they read the others column by column.
  const char* columnaOculta = nullptr;
  // Its rows hold SQL text, or definitions carrying it, that the program runs
  // in the session of whoever opens them; guarded against the shared accounts.
  bool sentencias = false;
};

// Every table of the schema text, and every table the program's flows make
// under a fixed name, each once.
const QList<ClaseTabla>& ClasesTablas();

// The tables the flows make under a name of a given form (the copies the
// upgrades keep), one line per form: `tabla` is a LIKE pattern with '!' as
// its escape character. A line of ClasesTablas wins over a pattern.
const QList<ClaseTabla>& PatronesTablas();

// The line of a table (any letter case), or of the form of its name; nothing
// for a table the program does not know (a table somebody else made): it is
// read by the level accounts and written by none of them.
std::optional<ClaseTabla> ClaseDeTabla(const QString& tabla);

// Whether the tables of that line get a generated guard (tri_<table>_bi, _bu,
// _bd): the tables holding SQL and the steering tables written by rows.
bool TablaGuardada(const ClaseTabla& clase);
// The names of the guarded tables, as the schema writes them.
QStringList TablasGuardadas();

// The shared accounts' names (CuentasCompartidas) as a list of SQL texts.
QString CuentasCompartidasSql();

// Whether the connection's account (USER(), whatever host it came from) is
// one of the accounts that run levels 0 to 3 or the guest: a built-in shared
// account by name, or any account holding their marker
// (kMarcaCuentasCompartidas, CuentasServidor.h), which the rights renewal
// gives every level 0-3 profile; the administrators hold it only to give
// it, with its admin option. An SQL condition for the guards, which run with
// their definer's rights; the hand-written guard of usuarios in the objects
// text carries it in this same form.
QString CondicionCuentaCompartida();

// The guards of the guarded tables, in the objects text's own form (each
// between "#RUTINA" and "#FINRUTINA", the owner as definer), generated from
// one body: the shared accounts (CondicionCuentaCompartida) and each
// table's rows. The objects text is read with them appended (leerTexto).
QString TextoGuardias();
