#pragma once
// The data environment's error numbers. Every failure of ZbtADO leaves one of
// these numbers in LastErrorNumber; callers recognise them only through the
// predicates below, never by comparing raw numbers, so a number any area was
// written against keeps its meaning.
//
//   99  a statement carrying /*IGNOREERROR*/ as a comment of its code failed
//       as its author expected; the call still answers True (the marker
//       inside a value is plain text: LexicoSQL.h)
//   100 the server reported the connection as gone when a statement was sent
//       (server gone away, connection killed, server shutting down)
//   101 the connection was lost while a statement was running
//   110 an insert or update would duplicate the primary key
//   120 deadlock: the server chose this session as the victim and has
//       already rolled back its whole transaction; every later statement of
//       that transaction is refused with the same number until ROLLBACK, and
//       COMMIT answers False. The work can only be run again from its start.
//   130 a lock wait timed out: the server undid only that statement; the
//       transaction goes on and the statement may be tried again
//   150 an insert or update would duplicate another unique key
//   180 the data environment has no connection to run on (never opened,
//       closed, or lost earlier and not restored), or refused the call itself
//   190 the statement names a column that does not exist
//   250 any other refusal of the server (syntax, rights, missing table...)
//   290 a related row is missing; the description names the referenced table
//   291 a related row is missing; the server did not say which table
//   300 the export to a workbook had nothing to write or could not write
//       its file
#include <QString>

namespace zbt::ado {

enum ErrorADO : long {
  kSinError = 0,
  kErrorIgnorado = 99,
  kConexionCaida = 100,
  kConexionPerdidaEnConsulta = 101,
  kClavePrimariaDuplicada = 110,
  kBloqueoMutuo = 120,
  kEsperaBloqueoAgotada = 130,
  kIndiceUnicoDuplicado = 150,
  kSinConexion = 180,
  kCampoDesconocido = 190,
  kErrorServidor = 250,
  kFaltaRelacionadoEnTabla = 290,
  kFaltaRelacionado = 291,
  kErrorExportar = 300,
};

// The connection is gone, whichever way it was found out.
inline bool EsConexionPerdida(long n) {
  return n == kConexionCaida || n == kConexionPerdidaEnConsulta || n == kSinConexion;
}
inline bool EsErrorIgnorado(long n) { return n == kErrorIgnorado; }
// Any duplicate key, primary or unique.
inline bool EsClaveDuplicada(long n) { return n == kClavePrimariaDuplicada || n == kIndiceUnicoDuplicado; }
inline bool EsClavePrimariaDuplicada(long n) { return n == kClavePrimariaDuplicada; }
inline bool EsIndiceUnicoDuplicado(long n) { return n == kIndiceUnicoDuplicado; }
// The transaction is gone as a whole (see 120 above).
inline bool EsBloqueoMutuo(long n) { return n == kBloqueoMutuo; }
// Only the statement was undone; the transaction stays usable.
inline bool EsEsperaBloqueoAgotada(long n) { return n == kEsperaBloqueoAgotada; }
inline bool EsCampoDesconocido(long n) { return n == kCampoDesconocido; }
inline bool EsFaltaRegistroRelacionado(long n) { return n == kFaltaRelacionadoEnTabla || n == kFaltaRelacionado; }
inline bool EsFallaPropia(long n) { return n == kSinConexion; }
inline bool EsErrorServidor(long n) { return n == kErrorServidor; }
inline bool EsErrorExportar(long n) { return n == kErrorExportar; }

// A server or client error translated into the table above.
struct ErrorTraducido {
  long numero = kSinError;
  QString descripcion;
};

// codigo: MariaDB's error number (server or client); mensaje: its text.
ErrorTraducido TraducirError(unsigned codigo, const QString& mensaje);

// What a delete refused because rows of tabla name the record is told.
QString TextoDependientes(const QString& tabla);

// The codes that mean the connection went away.
bool EsCodigoConexionPerdida(unsigned codigo);

}  // namespace zbt::ado
