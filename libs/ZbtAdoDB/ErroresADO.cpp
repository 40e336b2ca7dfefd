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

// "... a foreign key constraint fails (`db`.`hijo`, CONSTRAINT ...": the table whose rows hang on the one refused.
ErrorTraducido TieneRelacionados(const QString& mensaje) {
  static const QRegularExpression re(QStringLiteral("\\(`[^`]*`\\.`([^`]+)`"));
  const auto m = re.match(mensaje);
  if (!m.hasMatch())
    return {kErrorServidor, QStringLiteral("Otros registros dependen de este registro; no se puede borrar ni cambiar su llave")};
  return {kErrorServidor, TextoDependientes(m.captured(1))};
}

// The texts of the client library, and of the server before a session could
// ask for its messages in Spanish (the connection's own refusals), come in
// English: the user reads them in Spanish. %1 is the first quoted name of the
// original text, when it has one.
const std::array<std::pair<unsigned, const char*>, 12> kTextosCliente{{
    {2002, "No se pudo conectar con el servidor de base de datos"},
    {2003, "No se pudo conectar con el servidor de base de datos"},
    {2005, "No se encontró el servidor de base de datos '%1'"},
    {2006, "El servidor de base de datos cerró la conexión"},
    {2013, "Se perdió la conexión con el servidor durante la consulta"},
    {2055, "Se perdió la conexión con el servidor"},
    {1927, "La conexión con el servidor fue cerrada"},
    {1053, "El servidor de base de datos se está apagando"},
    {1040, "El servidor de base de datos no admite más conexiones"},
    {1044, "Acceso denegado a la base de datos para este usuario"},
    {1045, "Acceso denegado para el usuario '%1': revise el usuario y la contraseña"},
    {1049, "La base de datos '%1' no existe"},
}};

QString TextoEnEspanol(unsigned codigo, const QString& mensaje) {
  static const QRegularExpression comillas(QStringLiteral("'([^']*)'"));
  for (const auto& [c, texto] : kTextosCliente) {
    if (c != codigo) continue;
    const QString espanol = QString::fromUtf8(texto);
    return espanol.contains(QLatin1String("%1")) ? espanol.arg(comillas.match(mensaje).captured(1)) : espanol;
  }
  return mensaje;
}

ErrorTraducido FaltaRelacionado(const QString& mensaje) {
  const QString tabla = TablaReferenciada(mensaje);
  if (tabla.isEmpty())
    return {kFaltaRelacionado, QStringLiteral("Se necesita un registro relacionado en otra tabla")};
  return {kFaltaRelacionadoEnTabla, QStringLiteral("Se necesita un registro relacionado en la tabla (%1)").arg(tabla)};
}

}  // namespace

QString TextoDependientes(const QString& tabla) {
  return QStringLiteral("Registros de la tabla (%1) dependen de este registro; no se puede borrar ni cambiar su llave").arg(tabla);
}

bool EsCodigoConexionPerdida(unsigned codigo) {
  for (const auto& [c, n] : kCodigosConexion)
    if (c == codigo) return true;
  return false;
}

// The description is in Spanish: every session asks the server for its
// messages in Spanish (Conexion.cpp), and the client's own texts are put in
// Spanish here.
ErrorTraducido TraducirError(unsigned codigo, const QString& original) {
  const QString mensaje = TextoEnEspanol(codigo, original);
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
    case 1451:  // cannot delete or update a parent row
    case 1217:
      return TieneRelacionados(mensaje);
    default: return {kErrorServidor, mensaje};
  }
}

}  // namespace zbt::ado
