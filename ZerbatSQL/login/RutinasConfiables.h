#pragma once
// The company's routines are called by the login (the user list, the session
// record) and by every save (document numbers) in sessions that hold more
// than the shared level accounts: the administrators' (root, Admin, level 5,
// who hold the whole server) and level 4's own. A routine another account
// made, or one that runs with its caller's rights (SQL SECURITY INVOKER),
// would run that account's statements with theirs. These checks keep such a
// session from calling any company routine until every routine of the
// program's text is the program's own again (its owner as definer, SQL
// SECURITY DEFINER).
#include <QString>

namespace zbt::ado {
class ZbtADO;
}

// Where the login connects: the server, its port and the company database.
struct DestinoIngreso {
  QString servidor;
  QString puerto;
  QString baseDatos;
};

// A privileged login (root, Admin), before the first company routine it
// calls: the company's objects are made the program's own on a connection
// of the user's (usuario, clave). Failures are told; false (told why) when a
// routine stays another's: the login then calls none and stops.
bool ObjetosPropiosAntesDelIngreso(const DestinoIngreso& destino, const QString& usuario, const QString& clave);

// A login of level 4 or 5 on its own account (the session connection `ed`,
// on the company), before anything of the session runs: the routines are
// checked; a level-5 user, who holds the company's owner, has them made
// again on a connection of his (usuario, clave); a level-4 user is refused
// until an administrator has logged in. False (told why): the login stops.
bool RutinasPropiasParaElNivel(zbt::ado::ZbtADO& ed, const DestinoIngreso& destino, int nivel, const QString& usuario,
                               const QString& clave);

// The repair of a privileged login once the version check has brought the
// tables forward: the schema's tables the company lacks are made (their
// grants given at once), then the objects (those that needed the columns
// are made then); what the server refused is told, and what the company's
// and the server's checks found (RevisionEmpresa.h).
void RepararObjetosYAvisar(zbt::ado::ZbtADO& ed, const QString& baseDatos);

// The same at a level-5 login on its own account (the session connection
// `ed`): the schema's tables the company lacks are made and granted, their
// guards and the rest of the objects on a connection of the user's
// (usuario, clave) that takes the owner's role, and the checks told.
void RevisarEmpresaNivel5(zbt::ado::ZbtADO& ed, const DestinoIngreso& destino, const QString& usuario, const QString& clave);

// The built-in accounts made sure of by a privileged login, as the account
// table says which passwords are put back (Admin only where the installation
// gives it a password or the server has it), and the personal accounts the
// company's users already have brought to the rights of their level (an
// older database's accounts get what the program gives now), on `ed`, a
// connection that administers the server's accounts; results are not
// needed (a failure shows at the next login that needs the account). The
// whole step waits for the accounts' lock once (EsperaCuentas).
void AsegurarCuentasIncorporadas(zbt::ado::ZbtADO& ed, const QString& baseDatos);
