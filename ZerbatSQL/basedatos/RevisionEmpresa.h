#pragma once
// What an administrator's login checks in the company and on the server
// beyond its objects: what the program can mend it mends and says, what it
// cannot it says. Each function answers the lines to tell, in Spanish; none
// when all is in order.
#include <QString>
#include <QStringList>

namespace zbt::ado {
class ZbtADO;
}

// A steering table (every line of ClasesTablas.h but the business data)
// that carries a foreign key as child of a table the levels write, wholly or
// in part: a cascade from the parent writes its rows with no right checked
// and no guard run (an older company let the level accounts make tables,
// keys and alter steering tables). Only a key whose parent only accounts
// with their own password write, or the schema text's own key, stays; any
// other is dropped and named, with its table and its parent. A catalogue
// that cannot be read is told too: nothing was checked.
QStringList QuitarClavesAjenasDeTablasDeGobierno(zbt::ado::ZbtADO& ed, const QString& baseDatos);

// The users' table without its primary key: a second row of a name would
// answer for the first one wherever a name is looked up.
QStringList AvisoClaveUsuarios(zbt::ado::ZbtADO& ed, const QString& baseDatos);

// An anonymous account on the server (an empty user name): any name typed
// at a connection may log in as it, and the guards, which read the name the
// connection gave, would take it for whoever was typed. The program makes
// none; the server's administrator must drop it.
QStringList AvisoCuentasAnonimas(zbt::ado::ZbtADO& ed);
