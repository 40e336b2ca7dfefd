#pragma once
// What an administrator's login checks in the company and on the server
// beyond its objects: what the program can mend it mends and says, what it
// cannot it says. Each function answers the lines to tell, in Spanish; none
// when all is in order (or the catalogue could not be read: the next
// privileged login asks again).
#include <QString>
#include <QStringList>

namespace zbt::ado {
class ZbtADO;
}

// A guarded table (ClasesTablas.h) that carries a foreign key as child to a
// table the levels write: a cascade from the parent would write its rows
// past its guards (an older company let the level accounts make tables and
// keys). The key is dropped and named, with its table and its parent.
QStringList QuitarClavesAjenasDeTablasGuardadas(zbt::ado::ZbtADO& ed, const QString& baseDatos);

// The users' table without its primary key: a second row of a name would
// answer for the first one wherever a name is looked up.
QStringList AvisoClaveUsuarios(zbt::ado::ZbtADO& ed, const QString& baseDatos);

// An anonymous account on the server (an empty user name): any name typed
// at a connection may log in as it, and the guards, which read the name the
// connection gave, would take it for whoever was typed. The program makes
// none; the server's administrator must drop it.
QStringList AvisoCuentasAnonimas(zbt::ado::ZbtADO& ed);
