#pragma once
// Who may write the rows that hold the SQL the program runs (definitions,
// query views, the launcher's menu, scripts): the server refuses them from
// the shared accounts of levels 0 to 3, whose passwords ship with the
// program, since whatever such a row says runs in the session of whoever
// opens it, an administrator's too. The commands that write them (the
// support update of definitions, the configuration download) ask this
// first and tell the user why in Spanish.
class Sesion;

// True for users of level 4 or 5 (their own server accounts) and for root
// and Admin; otherwise the reason is told and false returned.
bool EscribeDefiniciones(const Sesion& s);

// The same question without a word: whether the session works on a server
// account with a password of its own (levels 4 and 5, root, Admin).
bool CuentaPropia(const Sesion& s);
