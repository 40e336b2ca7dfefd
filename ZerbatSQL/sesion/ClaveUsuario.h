#pragma once
// Whether a typed password is the one stored in a user's row of usuarios,
// for the checks outside the login (a supervisor's authorisation, the
// password change). The company's function ingreso_clave_usuario compares
// the digests with its definer's rights, so no digest reaches the program
// and the session's account needs no read of them (the level accounts have
// none); only the digest of the typed password is sent, never the password.
// A database made before the function (no privileged login since, so its
// level accounts still read every column) compares in the statement itself.
#include <QString>
#include <QVariant>
#include <optional>

namespace zbt::ado {
class ZbtADO;
}

struct ClaveUsuario {
  QString usuario;   // as the company writes it
  QVariant nivel;    // Null when the row holds none
  QVariant activo;   // Null counts as active
  bool coincide = false;
  // Too many wrong passwords of this user lately: the company confirmed
  // none, whatever was typed, until its window passes.
  bool bloqueado = false;
  // The only row of that name.
  bool unica = true;
};

// What the login and the authorisation say to a user whose passwords the
// company confirms no more for a while.
QString DemasiadosIntentos(const QString& usuario);

// The count of wrong passwords bounds guessing through the company's
// routines, which every shared account may call, so anybody with the program
// can run a user's count up. A user of level 4 or 5 (or root, Admin) has a
// server account of his own whose password is his: the routines never hold
// him (they slow him), but while another connection holds the count's rows
// they confirm no password at all, and the login lets him prove the one
// typed by opening that account on the session's server. True when the
// server takes it; his count is then cleared, on that connection, in the
// company `baseDatos`. Levels 0 to 3 have no account of their own: the
// company's routine is their only check, and its bound holds.
bool ClaveProbadaPorSuCuenta(const QString& usuario, const QString& clave, const QString& baseDatos);

// The row of that name (blanks around it ignored, as the server compares
// names) with the verdict on the password as given: ok false when the
// company cannot be asked (the failure stays in ed), no user when it has no
// row of that name; a name with more than one row matches no password.
struct ConsultaClave {
  bool ok = false;
  std::optional<ClaveUsuario> usuario;
};
ConsultaClave ComprobarClaveUsuario(zbt::ado::ZbtADO& ed, const QString& usuario, const QString& clave);
