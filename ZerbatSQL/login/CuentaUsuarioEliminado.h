#pragma once
// What becomes of the personal server account of a user just deleted from
// the company, wherever he was deleted (the users window, the launcher's
// users form): the same question and the same account step.
#include <QString>

// Only a user who was above level 3 has an account of his own. The account
// serves every company of the server, so it goes only when the user says
// so; kept on the server, it still loses this company's rights (a user
// deleted from it does not go on writing it). `servidor` is named in the
// question. Failures are told.
void CuentaDeUsuarioEliminado(const QString& codigo, int nivel, const QString& baseDatos, const QString& servidor);
