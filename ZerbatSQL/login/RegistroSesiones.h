#pragma once
// The registry of open sessions (table sesiones of the company database): one
// row per session connection, keyed by the server's connection number. The
// login keeps it right after connecting: the table and its column Usuario
// are made when missing, then the company's routine removes the rows of
// connections the server no longer lists (only those: two workstations
// logging in at once keep both rows) and writes this session's row.
#include <QString>

namespace zbt::ado {
class ZbtADO;
}

// False when the login must stop: the connection was lost while the table was
// checked (said nothing, as the lost connection is told elsewhere), or the
// user aborted at the error prompt of the registration. The registration
// waits a few seconds for rows another connection holds; siguePese: the
// login of one nobody may keep out (root, Admin, a manager), which is then
// told and goes on unregistered.
bool RegistrarSesion(zbt::ado::ZbtADO& fmED, const QString& UsuarioBD, const QString& NombrePC, const QString& SerieDisco,
                     bool siguePese = false);
