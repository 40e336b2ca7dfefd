#pragma once
// The accounts' environment (ADOUsuarios) of a session. The login reads the
// user list as the built-in guest, whose rights reach only that list; a user
// of level 4 or 5 then manages accounts (the users window, the user form's
// after-save actions) and those actions run on this environment, so once
// his password is checked it is his own server account, as his session
// connection is: every login, the first and the one a lost connection runs
// again. What his account may do there is what the server gives his level.
#include <QString>

namespace zbt::ado {
class ZbtADO;
}

// Connects the accounts' environment as the user's own server account (the
// password as typed, as the session connection takes it), on the server of
// the profile. When the server refuses it the environment stays as it was
// (the guest); the session connection that follows says why.
void ConectarCuentasComoUsuario(zbt::ado::ZbtADO& ADOUsuarios, const QString& usuario, const QString& clave);
