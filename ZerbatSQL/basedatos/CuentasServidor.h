#pragma once
// Server accounts of a company database, kept in one routine: the built-in
// guest, the shared accounts of user levels 0 to 3, the built-in
// administrator and the personal accounts of users of levels 4 and 5. Accounts
// are managed with CREATE/ALTER/DROP USER and GRANT/REVOKE. The guest can
// only run the company's login list routine; the level accounts (levels 0 to
// 4) are limited to the company database; the administrators (the built-in
// Admin and the personal accounts of level 5) hold every right on databases
// server-wide, with grant option, besides account management: the restore
// and the year close create a company database and give every account its
// rights there as the user who runs them. That makes level 5 the server's
// administrator: INSERT and UPDATE on every database reach the server's own
// account tables, and RELOAD applies them. They also hold the role that owns
// the companies' objects (PropietarioObjetos.h).
// The level accounts (levels 0 to 4) read every table and view but the
// password digests of usuarios (granted table by table, and column by column
// on usuarios), since the shared accounts' passwords ship with the program;
// those that alter tables alter every one but usuarios, table by table, and
// the shared account of level 3 none of the tables that hold the SQL the
// program runs (TablasConSentencias, ObjetosBaseDatos.h). No level account
// makes, alters or drops a view, a routine or a trigger (nor keeps the rights
// the server gave it on a routine it made): the company's objects run in
// its administrators' sessions, so they are only the program's own.
// Levels 4 and 5 are written in usuarios only by an administrator (the
// server's guard on the table, the objects text). An account's server-wide
// rights follow the highest level its name holds among the server's
// companies. Passwords travel only as digests (IDENTIFIED BY PASSWORD).
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zbt::ado {
class ZbtADO;
}

enum class PerfilCuenta {
  Invitado,       // runs the company's login list routine, nothing else
  Nivel0,
  Nivel1,
  Nivel2,
  Nivel3,
  Nivel4,         // a personal account of a level-4 user
  Administrador,  // the built-in Admin and the personal accounts of level 5: server-wide
};

struct CuentaServidor {
  QString usuario;
  // In clear; only its digest goes into CREATE USER and ALTER USER. Empty:
  // the account is never made nor given a password, only the rights of its
  // profile where the server has it.
  QString clave;
  PerfilCuenta perfil = PerfilCuenta::Nivel0;
  // An existing account keeps its password unless this is set.
  bool fijarClave = false;
};

// The profile of a user's own account, or of the shared account of the level.
PerfilCuenta perfilDeNivel(int nivel);

// The built-in accounts with their passwords: section "CuentasServidor" of the
// application's per-user settings, one key per account, with the program's own
// values by default. The built-in administrator Admin has none of the
// program's: its password is the installation's, and it is empty while the
// settings name none.
inline const QString kAplicacionAjustes = QStringLiteral("ZerbatSQL");
QList<CuentaServidor> cuentasIncorporadas(const QString& aplicacion = kAplicacionAjustes);
QString claveIncorporada(const QString& cuenta, const QString& aplicacion = kAplicacionAjustes);
// The built-in accounts to make sure of on the server ed is connected to: a
// built-in account without a password (Admin while the installation sets
// none) only where the server has it already, which then keeps its own
// password and gets its rights; nobody creates it.
QList<CuentaServidor> CuentasIncorporadasDelServidor(zbt::ado::ZbtADO& ed,
                                                     const QString& aplicacion = kAplicacionAjustes);

// The statements that create the account when it is missing and set its rights
// on the company database to those of its profile, dropping what it had there.
// An account without a password is not created: its statements fail at the
// first one when the server lacks it.
QStringList sentenciasCuenta(const CuentaServidor& cuenta, const QString& baseDatos);

// The statement that removes a personal account (a user moved to levels 0-3).
QString sentenciaEliminarCuenta(const QString& usuario);

// Runs the statements of one account one by one on a connection with server
// administration rights; false at the first statement that fails. The steps
// run under a server-wide named lock: two workstations (or a login and a
// company creation) making sure of the same account at once would otherwise
// take back each other's grant between its grant and its revoke, and the
// second revoke would fail. The lock is released after a failure too, so
// the executor must keep the failing statement's error for its caller.
// The lock's name carries the server's secret (CerrojosPrivados.h), so only
// another administrator's flow holds it; still, it is waited
// for once per login or save (EsperaCuentas): the first step that finds it
// held waits for it a minute; once a wait ran out, the steps after it take
// it only when it is free and otherwise run without it, as that first one
// did. Without an EsperaCuentas the call is a save of its own.
struct EsperaCuentas {
  bool agotada = false;  // a wait of this login or save ran out
  QString cerrojo;       // the lock's name, once named (CerrojosPrivados.h)
};
using EjecutarSentencia = std::function<bool(const QString& sentencia)>;
bool asegurarCuenta(const EjecutarSentencia& ejecutar, const CuentaServidor& cuenta, const QString& baseDatos,
                    EsperaCuentas* espera = nullptr);

// The names of the accounts whose passwords ship with the program: the
// shared accounts of levels 0 to 3, then the guest. The guards of the
// objects text refuse them what only an own password writes.
QStringList CuentasCompartidas();

// The server role that marks every account given the rights of levels 0 to
// 3, whatever its name (the shared accounts, or any other an administrator
// gave them): the rights renewal gives it to them and takes it from every
// other profile, and the guards refuse its holders, as they refuse the
// shared accounts by name. It carries no right; the administrators hold it
// only with its admin option, to give it. Longer than a user's name.
inline const QString kMarcaCuentasCompartidas = QStringLiteral("zerbat_cuentas_compartidas");

// The names of the built-in accounts (the guest, Admin, the shared level
// accounts), the server's own root and the role that owns the companies'
// objects, in any letter case: no program user may take one, and the
// routines below never touch them.
bool EsCuentaReservada(const QString& usuario);

// What became of a saved user's own account.
enum class CambioCuenta {
  Ninguno,           // nothing to do (a user of levels 0-3 without an account)
  Reservada,         // a built-in name: left alone
  Creada,            // made from the stored digest with the rights of its level
  Actualizada,       // rights of its level (and the stored digest, when it changed)
  RetiradaEmpresa,   // this company's rights taken back; it keeps what it has on other databases
  Eliminada,         // this company's rights taken back and the account, left with nothing, dropped
};
struct ResultadoCuenta {
  bool ok = true;
  CambioCuenta cambio = CambioCuenta::Ninguno;
  QString error;  // the refusal of the first statement that failed, passwords masked
};

// Brings the personal account of a program user in line with the row of
// usuarios just committed: levels 4 and 5 get an account of that name whose
// password is the digest stored in the row (it is read on the server into a
// session variable and never reaches the program), with the rights of the
// level on the company database; levels 0 to 3 lose their rights on it, and
// the account is dropped only when it holds nothing on another database.
// claveCambiada puts the stored digest on an account that already exists;
// claveNueva, when the save typed it, is the password in clear of that
// digest: once the account has it, the program's connections that log in
// with the account take it too (ClaveDeCuentaEnUso).
// Runs on a connection with account administration rights (the accounts'
// environment), under the accounts' named lock, each statement checked.
ResultadoCuenta CuentaDeUsuarioGuardado(zbt::ado::ZbtADO& ed, const QString& usuario, int nivel, bool claveCambiada,
                                        const QString& baseDatos, EsperaCuentas* espera = nullptr,
                                        const QString& claveNueva = QString());

// The account's password has just changed on the server ed is connected to:
// every live connection of the program that logs in with that account (the
// session's, the windows' own, the accounts' environment) opens again with
// the new one, and so does every connection opened from theirs. Connections
// of other accounts keep theirs. Called only once the change is in force.
void ClaveDeCuentaEnUso(zbt::ado::ZbtADO& ed, const QString& usuario, const QString& clave);

// Whether the server has the personal account of that name; nothing when the
// connection cannot tell (the failure is kept in ed).
std::optional<bool> ExisteCuentaServidor(zbt::ado::ZbtADO& ed, const QString& usuario);

// A user deleted from the company whose account stays on the server (the
// user was asked and said so: it may serve other companies): the account
// loses this company's rights, and its server-wide ones unless it is of
// level 5 in another company. Built-in names are left alone.
ResultadoCuenta RetirarCuentaDeEmpresa(zbt::ado::ZbtADO& ed, const QString& usuario, const QString& baseDatos);

// Drops the personal account of a user deleted from the company (asked of the
// user first: it loses every company). Built-in names are refused.
ResultadoCuenta EliminarCuentaDeUsuario(zbt::ado::ZbtADO& ed, const QString& usuario);

// A program user with the level of his row.
struct UsuarioNivel {
  QString usuario;
  int nivel = 0;
};

// A database just made from another (a restore, the next year's database):
// every account the company's users connect with gets its profile there. The
// built-in accounts keep their passwords; the personal accounts of the given
// users of levels 4 and 5 (built-in names left out) are made from the digest
// stored in their row of baseDatos when missing. One line per failure
// ("account: reason", passwords masked); empty when all went well.
QStringList CuentasDeBaseNueva(zbt::ado::ZbtADO& ed, const QString& baseDatos, const QList<UsuarioNivel>& usuarios);

// The personal accounts the company's users of levels 4 and 5 already have
// get the rights of their level again (a privileged login brings the accounts
// of an older database to what the program gives now). One line per failure.
QStringList AlinearCuentasPersonales(zbt::ado::ZbtADO& ed, const QString& baseDatos, EsperaCuentas* espera = nullptr);

// Whether the account ed is connected as may manage the personal accounts
// (CuentaDeUsuarioGuardado, EliminarCuentaDeUsuario): it holds server-wide,
// with the grant option, every right an administrator gives, as level 5,
// Admin and the server's root do. A level account (the guest, levels 0 to 4)
// does not. Nothing when the server cannot be asked (the failure is kept in ed).
std::optional<bool> AdministraCuentas(zbt::ado::ZbtADO& ed);
