/*
 * Builds a company database on a connected server and brings in line the server accounts that
 * reach it. Creation checks the name and the server, creates the database, makes it the session's
 * current one and only then runs the texts in list order, because they rely on that session state.
 * Account upkeep reads the company's users table, so it needs a database whose texts have already
 * run. Both entry points return false with the reason in `error`, and both stop at the first step
 * that fails.
 */
#include "ZerbatSQL/basedatos/BaseDatosEmpresa.h"

#include <QDate>

#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/basedatos/MayusculasServidor.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "ZerbatSQL/basedatos/TextosBaseDatos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace {

// Table and routine definitions commit by themselves, so the schema texts run
// statement by statement; the rows of a company go in all or nothing.
bool todoONada(const QString& texto) { return texto != kEsquema && texto != kObjetos; }

// conPropietario: the objects text names the company's owner as definer;
// a session that cannot name it makes them its own account's.
bool correrTexto(zbt::ado::ZbtADO& ed, const QString& nombre, bool conPropietario, QString& error) {
  const QString texto = nombre == kObjetos && !conPropietario ? SinPropietario(leerTexto(nombre)) : leerTexto(nombre);
  // An empty text counts as a missing resource, so a lost script fails the creation instead of
  // passing as a step with nothing to do.
  if (texto.isEmpty()) {
    error = QStringLiteral("No se encontró el recurso [%1]").arg(nombre);
    return false;
  }
  bool finalizadoOk = false;
  const QString informe = ed.ExecuteScript(QString(), texto, finalizadoOk, todoONada(nombre));
  if (!finalizadoOk) error = QStringLiteral("[%1] %2").arg(nombre, informe);
  return finalizadoOk;
}

}  // namespace

bool CrearBaseDatosEmpresa(zbt::ado::ZbtADO& ed, const QString& nombre, const OpcionesEmpresa& opciones, QString& error) {
  if (nombre.trimmed().isEmpty()) {
    error = QStringLiteral("Falta el nombre de la Base de Datos");
    return false;
  }
  // The refusal text doubles as the result: empty means accepted, which also clears whatever the
  // caller had left in `error`.
  error = RechazoMayusculasServidor(ed);
  if (!error.isEmpty()) return false;
  if (ed.ExisteBD(nombre)) {
    error = QStringLiteral("Ya existe una Base de Datos llamada [%1]").arg(nombre);
    return false;
  }
  const QString base = zbt::ado::IdentificadorSQL(nombre);
  if (!ed.ExecuteSQL(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(base))) {
    error = ed.LastErrorDesc();
    return false;
  }
  const int anio = opciones.anio > 0 ? opciones.anio : QDate::currentDate().year();
  // The texts run on this same session, so both the current database and @AnioEmpresa must be set
  // before the first one. With anio 2024 the variable holds 2024; with 0 or less, the current year
  // by this machine's clock.
  bool ok = ed.ExecuteSQL(QStringLiteral("USE %1").arg(base)) &&
            ed.ExecuteSQL(QStringLiteral("SET @AnioEmpresa = %1").arg(anio));
  if (!ok) error = ed.LastErrorDesc();
  const bool conPropietario = ok && PrepararPropietario(ed, nombre);
  QStringList textos = textosEmpresaNueva();
  if (opciones.demo) textos << textosEmpresaDemo();
  for (const QString& texto : textos) {
    // Tested before each text, so a failed USE runs none of them against whatever database the
    // session was on.
    if (!ok) break;
    ok = correrTexto(ed, texto, conPropietario, error);
  }
  // Reached only after our own CREATE DATABASE succeeded, so a database that was there before is
  // never dropped. `error` already holds the cause, and the drop's own result is not looked at.
  if (!ok) ed.ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(base));
  return ok;
}

bool AsegurarCuentasEmpresa(zbt::ado::ZbtADO& ed, const QString& nombre,
                            const std::function<QString(const QString& usuario)>& clavePersonal, QString& error,
                            ClavesExistentes claves, QStringList* conservadas) {
  QString errorCuenta;  // the failing statement's, kept past the lock's release
  const auto ejecutar = [&ed, &errorCuenta](const QString& sentencia) {
    if (ed.ExecuteSQL(sentencia)) return true;
    errorCuenta = ed.LastErrorDesc();
    return false;
  };
  QList<CuentaServidor> cuentas = CuentasIncorporadasDelServidor(ed);
  zbt::ado::FilasLeidas usuarios;
  if (!ed.LeerFilas(QStringLiteral("SELECT IdUsuario, Nivel FROM %1.usuarios WHERE Nivel > 3 "
                                   "AND IdUsuario NOT IN ('root', 'Admin')")
                        .arg(zbt::ado::IdentificadorSQL(nombre)),
                    usuarios)) {
    error = ed.LastErrorDesc();
    return false;
  }
  const bool fijar = claves == ClavesExistentes::Fijar;
  for (size_t i = 0; i < usuarios.filas.size(); ++i) {
    const QString usuario = usuarios.Valor(i, QStringLiteral("IdUsuario")).toString();
    // Must be asked before the loop below creates accounts, or new ones would be reported as kept.
    // A check that gives no answer counts as not existing.
    if (!fijar && conservadas && ExisteCuentaServidor(ed, usuario).value_or(false)) conservadas->append(usuario);
    cuentas.append({usuario, clavePersonal(usuario), perfilDeNivel(usuarios.Valor(i, QStringLiteral("Nivel")).toInt()), fijar});
  }
  EsperaCuentas espera;
  for (const CuentaServidor& cuenta : cuentas) {
    if (!asegurarCuenta(ejecutar, cuenta, nombre, &espera)) {
      error = QStringLiteral("No se ha podido Crear la Cuenta '%1': %2").arg(cuenta.usuario, errorCuenta);
      return false;
    }
  }
  return true;
}
