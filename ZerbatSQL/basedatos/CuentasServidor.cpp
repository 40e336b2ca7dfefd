#include "ZerbatSQL/basedatos/CuentasServidor.h"

#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/settings/UserSettings.h"

namespace {

// Names and passwords enter the statements through the one quoting helper.
QString literal(const QString& texto) { return zbt::ado::ValorSQL(texto); }
QString identificador(const QString& nombre) { return zbt::ado::IdentificadorSQL(nombre); }
QString cuentaSql(const QString& usuario) { return literal(usuario) + QStringLiteral("@'%'"); }

struct Incorporada {
  const char* cuenta;
  const char* claveOmision;
  PerfilCuenta perfil;
};

// The program's own passwords, used while the settings do not name others.
const Incorporada kIncorporadas[] = {
    {"Invitado", "zbt35invita", PerfilCuenta::Invitado},
    {"Admin", "355", PerfilCuenta::Administrador},
    {"Nivel0", "Nv0Zbt", PerfilCuenta::Nivel0},
    {"Nivel1", "Nv1Zb", PerfilCuenta::Nivel1},
    {"Nivel2", "Nv2Zbt", PerfilCuenta::Nivel2},
    {"Nivel3", "Nv3Zbt", PerfilCuenta::Nivel3},
};

// Rights on the company database by profile, from the least to the most.
QString derechosBase(PerfilCuenta perfil) {
  static const QString nivel0 = QStringLiteral(
      "SELECT, INSERT, CREATE, REFERENCES, INDEX, CREATE TEMPORARY TABLES, SHOW VIEW, EXECUTE");
  static const QString nivel1 = nivel0 + QStringLiteral(", UPDATE, DELETE, LOCK TABLES");
  static const QString nivel2 = nivel1 + QStringLiteral(", CREATE VIEW");
  static const QString nivel3 = nivel2 + QStringLiteral(", ALTER, CREATE ROUTINE, ALTER ROUTINE");
  switch (perfil) {
    case PerfilCuenta::Nivel0: return nivel0;
    case PerfilCuenta::Nivel1: return nivel1;
    case PerfilCuenta::Nivel2: return nivel2;
    case PerfilCuenta::Nivel3:
    case PerfilCuenta::Nivel4: return nivel3;
    case PerfilCuenta::Administrador: return QStringLiteral("ALL PRIVILEGES");
    case PerfilCuenta::Invitado: break;
  }
  return {};
}

// The guest only runs the routine that answers the login's user list (it
// reads the digests with its definer's rights and gives none back). What an
// earlier version granted it (the account tables, the company's users, the
// process list, where other sessions' statements show) is taken back: each
// revoke is preceded by its grant, since the server refuses to revoke what is
// not there.
QStringList sentenciasInvitado(const QString& cuenta, const QString& base) {
  QStringList s;
  for (const QString& objeto : {QStringLiteral("`mysql`.`user`"), base + QStringLiteral(".`usuarios`")})
    s << QStringLiteral("GRANT SELECT ON %1 TO %2").arg(objeto, cuenta)
      << QStringLiteral("REVOKE SELECT ON %1 FROM %2").arg(objeto, cuenta);
  s << QStringLiteral("GRANT PROCESS ON *.* TO %1").arg(cuenta) << QStringLiteral("REVOKE PROCESS ON *.* FROM %1").arg(cuenta);
  s << QStringLiteral("GRANT EXECUTE ON PROCEDURE %1.`ingreso_usuarios` TO %2").arg(base, cuenta);
  return s;
}

// Drops what the account had on one database: a grant is given first so that
// the revokes always find one (the server refuses to revoke what is not there).
QStringList sentenciasQuitarDerechos(const QString& cuenta, const QString& base) {
  return {QStringLiteral("GRANT SELECT ON %1.* TO %2").arg(base, cuenta),
          QStringLiteral("REVOKE GRANT OPTION ON %1.* FROM %2").arg(base, cuenta),
          QStringLiteral("REVOKE ALL PRIVILEGES ON %1.* FROM %2").arg(base, cuenta)};
}

}  // namespace

PerfilCuenta perfilDeNivel(int nivel) {
  static const PerfilCuenta porNivel[] = {PerfilCuenta::Nivel0, PerfilCuenta::Nivel1, PerfilCuenta::Nivel2,
                                          PerfilCuenta::Nivel3, PerfilCuenta::Nivel4, PerfilCuenta::Administrador};
  if (nivel < 0) return PerfilCuenta::Nivel0;
  return porNivel[nivel > 5 ? 5 : nivel];
}

QString claveIncorporada(const QString& cuenta, const QString& aplicacion) {
  for (const Incorporada& c : kIncorporadas) {
    if (cuenta.compare(QLatin1String(c.cuenta), Qt::CaseInsensitive) == 0)
      return zbt::settings::GetSetting(aplicacion, QStringLiteral("CuentasServidor"), QLatin1String(c.cuenta),
                                       QString::fromLatin1(c.claveOmision));
  }
  return {};
}

QList<CuentaServidor> cuentasIncorporadas(const QString& aplicacion) {
  QList<CuentaServidor> cuentas;
  for (const Incorporada& c : kIncorporadas) {
    const QString nombre = QLatin1String(c.cuenta);
    cuentas.append({nombre, claveIncorporada(nombre, aplicacion), c.perfil, false});
  }
  return cuentas;
}

QStringList sentenciasCuenta(const CuentaServidor& cuenta, const QString& baseDatos) {
  const QString quien = cuentaSql(cuenta.usuario);
  const QString base = identificador(baseDatos);
  QStringList s{QStringLiteral("CREATE USER IF NOT EXISTS %1 IDENTIFIED BY %2").arg(quien, literal(cuenta.clave))};
  if (cuenta.fijarClave) s << QStringLiteral("ALTER USER %1 IDENTIFIED BY %2").arg(quien, literal(cuenta.clave));
  if (cuenta.perfil == PerfilCuenta::Invitado) return s + sentenciasInvitado(quien, base);

  const bool administra = cuenta.perfil == PerfilCuenta::Administrador;
  s << QStringLiteral("REVOKE CREATE USER, RELOAD, PROCESS ON *.* FROM %1").arg(quien);
  s << sentenciasQuitarDerechos(quien, QStringLiteral("`mysql`"));
  s << sentenciasQuitarDerechos(quien, base);
  s << QStringLiteral("GRANT %1 ON %2.* TO %3%4")
           .arg(derechosBase(cuenta.perfil), base, quien, administra ? QStringLiteral(" WITH GRANT OPTION") : QString());
  if (administra) {
    s << QStringLiteral("GRANT CREATE USER, RELOAD, PROCESS ON *.* TO %1").arg(quien);
    s << QStringLiteral("GRANT SELECT ON `mysql`.* TO %1").arg(quien);
  }
  return s;
}

QString sentenciaEliminarCuenta(const QString& usuario) {
  return QStringLiteral("DROP USER IF EXISTS %1").arg(cuentaSql(usuario));
}

bool asegurarCuenta(const EjecutarSentencia& ejecutar, const CuentaServidor& cuenta, const QString& baseDatos) {
  for (const QString& sentencia : sentenciasCuenta(cuenta, baseDatos)) {
    if (!ejecutar(sentencia)) return false;
  }
  return true;
}
