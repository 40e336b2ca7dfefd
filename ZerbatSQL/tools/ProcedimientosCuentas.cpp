// The two account repairs. Both go through the one account routine on the
// accounts' environment: the server's account tables are views here, and
// every right is given with GRANT, on the company database (server-wide only
// for the administrators, Admin and level 5).
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/tools/ProcedimientosEspeciales.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

namespace {

using zbt::vb::kCrLf;

EjecutarSentencia ejecutorDe(zbt::ado::ZbtADO& ed) {
  return [&ed](const QString& s) { return ed.ExecuteSQL(s); };
}

// The accounts' environment, or null (told) when the login has not connected it.
zbt::ado::ZbtADO* entornoCuentas() {
  zbt::ado::ZbtADO* cuentas = Programa().ADOUsuarios.get();
  if (!cuentas || !cuentas->CN()) {
    zbt::ui::message(QStringLiteral("ocurrio un error consultando la Base de Datos [mysql]"));
    return nullptr;
  }
  return cuentas;
}

void errorCuentas(zbt::ado::ZbtADO& cuentas, const QString& error) {
  zbt::ui::message(QStringLiteral("ocurrio un error consultando la Base de Datos [mysql]") + kCrLf +
                   QStringLiteral("Error No. ") + QString::number(cuentas.LastErrorNumber()) + QStringLiteral(": ") + error);
}

// The built-in accounts of one set of profiles back to those profiles.
bool asegurarIncorporadas(zbt::ado::ZbtADO& cuentas, const QString& base, const QList<PerfilCuenta>& perfiles,
                          EsperaCuentas* espera = nullptr) {
  EsperaCuentas sola;
  for (const CuentaServidor& c : CuentasIncorporadasDelServidor(cuentas))
    if (perfiles.contains(c.perfil) && !asegurarCuenta(ejecutorDe(cuentas), c, base, espera ? espera : &sola)) return false;
  return true;
}

}  // namespace

// The guest's password ships with the program: it keeps only what the login
// needs. Admin gets back its administrator's profile on this company (made
// only with the installation's password, never with one of the program's);
// the server's own root is not the program's to change.
void RepararCuentasIncorporadas(zbt::ado::ZbtADO& ed) {
  zbt::ado::ZbtADO* cuentas = entornoCuentas();
  if (!cuentas) return;
  if (!asegurarIncorporadas(*cuentas, ed.BaseDatosActiva(), {PerfilCuenta::Invitado, PerfilCuenta::Administrador})) {
    zbt::ui::message(QStringLiteral("OCurrión un Error Actualizando Priviegios") + kCrLf +
                     QStringLiteral("Debera hacer estos Ajustes con el Administrator"));
    return;
  }
  zbt::ui::message(QStringLiteral("Proceso terminado exitosamente") + kCrLf +
                   QStringLiteral("Estos cambios seran efectivos en el proximo inicio de Sesion "));
}

// Each program user to the profile of its level on the session's database:
// levels 4 and 5 through their own accounts, made from the digest stored in
// their row; levels 0 to 3 through the shared account of their level, which
// is brought to its profile too. Built-in names are left alone.
void RepararCuentasUsuarios(zbt::ado::ZbtADO& ed) {
  zbt::ado::ZbtADO* cuentas = entornoCuentas();
  if (!cuentas) return;
  const QString base = ed.BaseDatosActiva();
  EsperaCuentas espera;
  zbt::ado::FilasLeidas f;
  if (ed.LeerFilas(QStringLiteral("SELECT IdUsuario, NIVEL FROM usuarios WHERE IdUsuario NOT IN ('root', 'Invitado')"), f)) {
    for (size_t i = 0; i < f.filas.size(); ++i) {
      const QString usuario = f.Valor(i, QStringLiteral("IdUsuario")).toString();
      if (EsCuentaReservada(usuario)) continue;
      const ResultadoCuenta r =
          CuentaDeUsuarioGuardado(*cuentas, usuario, f.Valor(i, QStringLiteral("NIVEL")).toInt(), true, base, &espera);
      if (!r.ok) {
        errorCuentas(*cuentas, r.error);
        return;
      }
    }
  }
  if (!asegurarIncorporadas(*cuentas, base,
                            {PerfilCuenta::Nivel0, PerfilCuenta::Nivel1, PerfilCuenta::Nivel2, PerfilCuenta::Nivel3}, &espera))
    errorCuentas(*cuentas, cuentas->LastErrorDesc());
}
