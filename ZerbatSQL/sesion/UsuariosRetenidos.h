#pragma once
// The users the count of wrong passwords keeps out right now, and freeing
// one. The count is the company's (intentos_ingreso, written only by its
// routines): after 5 wrong passwords within 15 minutes a user of levels 0 to
// 3 is confirmed no password until 15 minutes after the last, so anybody
// with the program (the shared accounts' passwords ship with it) could keep
// him out for good by trying again every few minutes. A manager sees who is
// held (the users window, an administrator's login) and lets him in: the
// company's routine ingreso_liberar_usuario frees only for a connection the
// server knows to be of level 4 or 5 (root, Admin or a manager's own
// account), so no shared account clears anyone's count. Users of levels 4
// and 5 are never held, only slowed (the routines wait before they answer).
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace zbt::ado {
class ZbtADO;
}

struct UsuarioRetenido {
  QString usuario;
  int fallos = 0;
  QDateTime ultimo;  // the last wrong password
  QDateTime hasta;   // when the window lets him in by itself
};

// The users held now, through the company's routine (of database
// `baseDatos`, or the connection's own when empty). Nothing when it cannot
// be asked (the failure stays in ed).
std::optional<QList<UsuarioRetenido>> UsuariosRetenidos(zbt::ado::ZbtADO& ed, const QString& baseDatos = {});

// What a manager is told of one held user.
QString DescripcionRetenido(const UsuarioRetenido& r);

// Frees the user (of the connection's database). False when the server
// refused it (the reason, in Spanish, stays in ed's LastErrorDesc).
bool LiberarUsuario(zbt::ado::ZbtADO& ed, const QString& usuario);
