#pragma once
// The user's mail profile (table perfiles_correo, one row per user), read by
// the login right after the session connection opens. The session keeps it
// for the mail sender; HayPerfil says whether the user has one. The stored
// password is unscrambled here and kept only in memory, for sending.
#include <QString>
#include <optional>

class Sesion;
namespace zbt::ado {
class ZbtADO;
}
namespace zbt::mail {
class clsCDOmail;
}

struct PerfilCorreoSesion {
  bool HayPerfil = false;
  QString Servidor;
  QString Puerto;
  bool UsarAutenticacion = false;
  bool SSL = false;
  QString Usuario;  // the account, also the sender's address
  QString Clave;    // in clear, never shown or logged
  // The digest of the session user's password in the program, computed from
  // what he typed at the login: what lets a shared level account read his
  // profile's password. Empty for a personal account; never shown or logged.
  QString DigestoUsuario;
};

// Reads the profile of the session's user into the session's cache
// (Cache<PerfilCorreoSesion>()); creates the table when it is missing.
// digesto: that of the user's password for a session on a shared level
// account, empty otherwise; the cache keeps it for later reads.
void CargarPerfilCorreo(zbt::ado::ZbtADO& fmED, Sesion& sesion, const QString& digesto);

// The profile of a user: false when the query failed (perfil untouched);
// HayPerfil false when the user has no row. digesto as above.
bool LeerPerfilCorreo(zbt::ado::ZbtADO& ed, const QString& usuario, const QString& digesto, PerfilCorreoSesion& perfil);
// Fills a sender from a profile; the account is also the sender's address.
void PrepararRemitente(const PerfilCorreoSesion& perfil, zbt::mail::clsCDOmail& mail);

// A user raised from levels 0 to 3 to a manager's: while he was of those
// levels the shared accounts could write his profile, and what they wrote
// would now send a manager's mail (and his password) where they chose. The
// profile's server, port, account and password are emptied, and whether to
// authenticate and to use SSL put back to the table's defaults, on ed (in
// the saving transaction where there is one). True when a profile of his
// changed; false when it did not (he has none, or it held nothing); nothing
// when the statement failed (ed keeps why).
std::optional<bool> VaciarPerfilCorreoAscendido(zbt::ado::ZbtADO& ed, const QString& usuario);
// What the administrator who raised him is told then.
QString AvisoPerfilCorreoVaciado(const QString& usuario);
