#pragma once
// The special-permission check: before a sensitive operation the program asks
// whether the logged-in user may go ahead. The rule of each operation is a
// row of permisos_especiales (level required, users admitted, what happens to
// a user who does not qualify); a code without a row, or a database without
// the table, leaves the rule to the caller's own arguments. The caller hands
// in the session it works for: its user is the one checked and its database
// holds the rules and the users who may authorise.
#include <QString>
#include <cstdint>

class Sesion;
namespace zbt::basic {
class ZbtParametros;
}

// What the check hands back besides its result.
struct ResultadoAutorizacion {
  QString Accion;           // "SOLICITAR" whenever the dialog opened (or would open)
  QString Mensaje;          // the row's description when the code has a row
  QString UsuarioAutoriza;  // the session's user, or who authorised in the dialog; unchanged when refused
  // The digest of the password typed by who authorised in the dialog, for
  // the company's functions that check an authorisation again on the
  // server; empty when no password was typed.
  QString DigestoAutoriza;
};

// -1 go ahead, 0 do not. Accion overrides the row's (SOLICITAR, FORZARAUT,
// IGNORAR, DENEGAR, any case); Origen "BD" when the rule is expected in the
// table, "PRG" when the arguments are the rule. Parametros, when it holds
// parameters, are asked in the dialog and come back typed.
int AutorizarProcedimiento(const Sesion& sesion, const QString& Codigo, std::uint8_t NivelReq = 5, const QString& UsuariosPermitidos = {},
                           const QString& Accion = {}, const QString& Mensaje = {},
                           const QString& Origen = QStringLiteral("BD"),
                           zbt::basic::ZbtParametros* Parametros = nullptr, ResultadoAutorizacion* salida = nullptr);

// The same decision without any window: no dialog, no message box (texts go
// to the status bar). Where the dialog would open it answers 0 with Accion
// "SOLICITAR", except when the table is missing and Origen is "BD" (-1).
int AutorizarProcedimientoRejilla(const Sesion& sesion, const QString& Codigo, std::uint8_t NivelReq = 5,
                                  const QString& UsuariosPermitidos = {}, const QString& Accion = {},
                                  const QString& Origen = QStringLiteral("BD"),
                                  zbt::basic::ZbtParametros* Parametros = nullptr,
                                  ResultadoAutorizacion* salida = nullptr);
