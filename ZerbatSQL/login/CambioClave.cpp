/*
 * Checks a typed password against the user's stored one and replaces it in the user's row and,
 * above level 3, in the server account. VerificarClaveActual must run first, because CambiarClave
 * never compares c.actual: it only writes it back to the account when the commit fails.
 */
#include "ZerbatSQL/login/CambioClave.h"

#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/sesion/ClaveUsuario.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/DigestoClave.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace {

using zbt::ado::ValorSQL;

// The digest of a password as the statement carries it: only the digest
// travels, never the password.
QString Digesto(const QString& clave) { return ValorSQL(zbt::ado::DigestoClave(clave)); }

// An account changes its own password without any right on the server's
// account tables.
QString SentenciaCuenta(const QString& usuario, const QString& clave) {
  // Both values go in through one arg call, so a "%2" inside a user name stays plain text.
  return QStringLiteral("SET PASSWORD FOR %1@'%' = %2").arg(ValorSQL(usuario), Digesto(clave));
}

}  // namespace

// Cambiada means only that the password matches here; a user who is not found counts as a wrong
// password, not as a failed read.
ResultadoCambioClave VerificarClaveActual(zbt::ado::ZbtADO& ed, const CambioClave& c) {
  const ConsultaClave consulta = ComprobarClaveUsuario(ed, c.usuario, c.actual);
  if (!consulta.ok) return ResultadoCambioClave::FallaLectura;
  return consulta.usuario && consulta.usuario->coincide ? ResultadoCambioClave::Cambiada
                                                        : ResultadoCambioClave::ClaveActualErrada;
}

ResultadoCambioClave CambiarClave(zbt::ado::ZbtADO& ed, zbt::ado::ZbtADO* cuenta, const CambioClave& c, QString& error) {
  const bool conCuenta = c.nivel > 3;
  zbt::ado::TransaccionADO t(ed);
  if (!t.Iniciada() ||
      !ed.ExecuteSQL(QStringLiteral("UPDATE usuarios SET Password = %1\r\nWHERE IdUsuario = %2;")
                         .arg(Digesto(c.nueva), ValorSQL(c.usuario)))) {
    error = ed.LastErrorDesc();
    return ResultadoCambioClave::FallaFila;
  }
  // The account changes while the row's transaction is still open, so returning here leaves the
  // row unconfirmed.
  if (conCuenta && (!cuenta || !cuenta->ExecuteSQL(SentenciaCuenta(c.usuario, c.nueva)))) {
    error = cuenta ? cuenta->LastErrorDesc() : QString();
    return ResultadoCambioClave::FallaCuenta;
  }
  if (!t.Confirmar()) {
    error = ed.LastErrorDesc();
    if (conCuenta && !cuenta->ExecuteSQL(SentenciaCuenta(c.usuario, c.actual)))
      error += QStringLiteral("\r\n") + cuenta->LastErrorDesc();
    return ResultadoCambioClave::FallaConfirmacion;
  }
  // Done only after the commit, or connections would take a password that a failed commit has just
  // undone.
  if (conCuenta) ClaveDeCuentaEnUso(*cuenta, c.usuario, c.nueva);
  return ResultadoCambioClave::Cambiada;
}
