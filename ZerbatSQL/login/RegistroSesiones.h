#pragma once
// The registry of open sessions (table sesiones of the company database): one
// row per session connection, keyed by the server's connection number. The
// login keeps it right after connecting: a session with a password of its
// own makes the table and its column Usuario when missing; then the
// company's routine removes the rows of connections the server no longer
// lists (only those: two workstations logging in at once keep both rows) and
// writes this session's row. The shared accounts hold no right on the table
// (one that read it could hold its rows, and every login with them), so
// their sessions only call the routine.
#include <QString>

namespace zbt::ado {
class ZbtADO;
}

// False when the login must stop: the connection was lost while the table was
// checked (said nothing, as the lost connection is told elsewhere), or the
// user aborted at the error prompt of the registration. The registration
// waits a few seconds for rows another connection holds; cuentaPropia: the
// session's account has a password of its own (root, Admin, a manager): it
// repairs the table, and, as nobody may keep it out, is told of rows held
// elsewhere and goes on unregistered.
bool RegistrarSesion(zbt::ado::ZbtADO& fmED, const QString& UsuarioBD, const QString& NombrePC, const QString& SerieDisco,
                     bool cuentaPropia = false);
