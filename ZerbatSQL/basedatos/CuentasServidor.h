#pragma once
// Server accounts of a company database, kept in one routine: the built-in
// guest, the shared accounts of user levels 0 to 3, the built-in
// administrator and the personal accounts of users of levels 4 and 5. Accounts
// are managed with CREATE/ALTER/DROP USER and GRANT/REVOKE; their rights are
// limited to the company database, except what an administrator needs to
// manage accounts; the guest can only run the company's login list routine.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

enum class PerfilCuenta {
  Invitado,       // runs the company's login list routine, nothing else
  Nivel0,
  Nivel1,
  Nivel2,
  Nivel3,
  Nivel4,         // a personal account of a level-4 user
  Administrador,  // the built-in Admin and the personal accounts of level 5
};

struct CuentaServidor {
  QString usuario;
  QString clave;  // in clear; written only into CREATE USER and ALTER USER
  PerfilCuenta perfil = PerfilCuenta::Nivel0;
  // An existing account keeps its password unless this is set.
  bool fijarClave = false;
};

// The profile of a user's own account, or of the shared account of the level.
PerfilCuenta perfilDeNivel(int nivel);

// The built-in accounts with their passwords: section "CuentasServidor" of the
// application's per-user settings, one key per account, with the program's own
// values by default.
inline const QString kAplicacionAjustes = QStringLiteral("ZerbatSQL");
QList<CuentaServidor> cuentasIncorporadas(const QString& aplicacion = kAplicacionAjustes);
QString claveIncorporada(const QString& cuenta, const QString& aplicacion = kAplicacionAjustes);

// The statements that create the account when it is missing and set its rights
// on the company database to those of its profile, dropping what it had there.
QStringList sentenciasCuenta(const CuentaServidor& cuenta, const QString& baseDatos);

// The statement that removes a personal account (a user moved to levels 0-3).
QString sentenciaEliminarCuenta(const QString& usuario);

// Runs the statements of one account one by one on a connection with server
// administration rights; false at the first statement that fails.
using EjecutarSentencia = std::function<bool(const QString& sentencia)>;
bool asegurarCuenta(const EjecutarSentencia& ejecutar, const CuentaServidor& cuenta, const QString& baseDatos);
