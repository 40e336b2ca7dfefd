#pragma once
// A user's change of his own password, with both sides kept in step: the
// user's row of usuarios changes inside a transaction on the session's data
// environment, then the user's own server account (levels 4 and 5), then the
// commit. A refused account change rolls the row back; a failed commit puts
// the account's old password back. Once changed, every connection of the
// program that logs in with that account takes the new password for its
// next opening (a shared level account is not changed, nor its
// connections). The program sends only digests of the
// typed passwords, and the company compares them (sesion/ClaveUsuario.h); no
// digest is read back.
#include <QString>

namespace zbt::ado {
class ZbtADO;
}

struct CambioClave {
  QString usuario;
  int nivel = 0;
  QString actual;  // the password the user typed as his current one
  QString nueva;
};

enum class ResultadoCambioClave { Cambiada, ClaveActualErrada, FallaLectura, FallaFila, FallaCuenta, FallaConfirmacion };

// Cambiada when the typed current password is the user's (the company
// compares).
ResultadoCambioClave VerificarClaveActual(zbt::ado::ZbtADO& ed, const CambioClave& c);
// cuenta: a connection of the user's own server account, for levels above 3
// (nullptr below). error receives the failing side's description.
ResultadoCambioClave CambiarClave(zbt::ado::ZbtADO& ed, zbt::ado::ZbtADO* cuenta, const CambioClave& c, QString& error);
