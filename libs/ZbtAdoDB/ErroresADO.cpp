#include "libs/ZbtAdoDB/ErroresADO.h"

#include <QRegularExpression>

#include <array>
#include <utility>

namespace zbt::ado {
namespace {

// MariaDB client and server codes that mean the connection is no longer there.
constexpr std::array<std::pair<unsigned, long>, 7> kCodigosConexion{{
    {2006, kConexionCaida},              // server has gone away
    {1927, kConexionCaida},              // connection was killed
    {1053, kConexionCaida},              // server shutdown in progress
    {2055, kConexionPerdidaEnConsulta},  // lost connection at reading
    {2013, kConexionPerdidaEnConsulta},  // lost connection during query
    {2002, kSinConexion},                // cannot connect through socket
    {2003, kSinConexion},                // cannot connect to server
}};

QString TablaReferenciada(const QString& mensaje) {
  // "... a foreign key constraint fails (`db`.`hijo`, CONSTRAINT `x` FOREIGN KEY (`c`) REFERENCES `padre` (`k`))"
  static const QRegularExpression re(QStringLiteral("REFERENCES\\s+`([^`]+)`"));
  const auto m = re.match(mensaje);
  return m.hasMatch() ? m.captured(1) : QString();
}

ErrorTraducido Duplicado(const QString& mensaje) {
  const bool primaria = mensaje.contains(QLatin1String("'PRIMARY'")) ||
                        mensaje.contains(QLatin1String(".PRIMARY'"));
  return {primaria ? kClavePrimariaDuplicada : kIndiceUnicoDuplicado, mensaje};
}

ErrorTraducido FaltaRelacionado(const QString& mensaje) {
  const QString tabla = TablaReferenciada(mensaje);
  if (tabla.isEmpty())
    return {kFaltaRelacionado, QStringLiteral("Se necesita un registro relacionado en otra tabla")};
  return {kFaltaRelacionadoEnTabla, QStringLiteral("Se necesita un registro relacionado en la tabla (%1)").arg(tabla)};
}

}  // namespace

bool EsCodigoConexionPerdida(unsigned codigo) {
  for (const auto& [c, n] : kCodigosConexion)
    if (c == codigo) return true;
  return false;
}

ErrorTraducido TraducirError(unsigned codigo, const QString& mensaje) {
  for (const auto& [c, n] : kCodigosConexion)
    if (c == codigo) return {n, mensaje};
  switch (codigo) {
    case 0: return {kSinError, {}};
    case 1062:  // duplicate entry for key
    case 1586:  // duplicate entry for key (with key name)
    case 1022:  // can't write; duplicate key in table
      return Duplicado(mensaje);
    case 1054: return {kCampoDesconocido, mensaje};  // unknown column
    case 1213: return {kBloqueoMutuo, mensaje};      // deadlock: the transaction was rolled back
    case 1205: return {kEsperaBloqueoAgotada, mensaje};  // lock wait timeout: the statement was undone
    case 1452:                                         // cannot add or update a child row
    case 1216:
      return FaltaRelacionado(mensaje);
    default: return {kErrorServidor, mensaje};
  }
}

}  // namespace zbt::ado
