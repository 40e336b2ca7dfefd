#pragma once
// One MariaDB connection of a data environment. It opens with the program's
// session settings (utf8mb4, the lax sql_mode with NO_BACKSLASH_ESCAPES, found
// rows counted as affected, multi-results for CALL), remembers the session
// SET statements run on it and re-applies them, with the current database,
// when it is opened again after a loss.
//
// A connection may be used from any thread, one statement at a time: every
// use holds its lock. A statement is driven by the thread that asks for it,
// through the client library's non-blocking calls; how that thread spends the
// time the server takes is the caller's choice (EsperaServidor). A statement
// asked for on the same thread while another one waits there (from a timer
// turned meanwhile) first brings the earlier one to its end.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct st_mysql;
struct st_mysql_res;

namespace zbt::ado {

// The session mode of every program connection: no strict mode, no
// ONLY_FULL_GROUP_BY, and backslashes taken literally inside quotes.
inline constexpr const char* kModoSesion = "NO_ENGINE_SUBSTITUTION,NO_BACKSLASH_ESCAPES";

struct ParametrosConexion {
  QString servidor;
  QString baseDatos;
  QString usuario;
  QString clave;
  unsigned puerto = 3306;
};

struct ResultadoSQL {
  bool ok = false;
  unsigned codigo = 0;  // MariaDB's error number
  QString mensaje;
  qint64 filasAfectadas = 0;
  // The value LAST_INSERT_ID(expr) or an auto-increment gave, when any.
  quint64 idInsertado = 0;
};

// Reads the first result set that has columns as its rows arrive: campos
// once with the result (its fields), then fila with every row and its
// lengths, in order. A reader that throws stops reading and fails the statement.
struct LectorResultado {
  std::function<void(st_mysql_res*)> campos;
  std::function<void(char**, const unsigned long*)> fila;
  explicit operator bool() const { return static_cast<bool>(campos); }
};

// How the calling thread spends the server's time: it calls avanzar(ms),
// which moves the statement on waiting for the server at most ms
// milliseconds (-1: until the statement ends) and answers whether it has
// ended, until it answers true.
using AvanceSentencia = std::function<bool(int ms)>;
using EsperaServidor = std::function<void(const AvanceSentencia& avanzar)>;

class SentenciaEnCurso;

class Conexion {
 public:
  Conexion();
  ~Conexion();
  Conexion(const Conexion&) = delete;
  Conexion& operator=(const Conexion&) = delete;

  ResultadoSQL Abrir(const ParametrosConexion& parametros);
  // Opens again with the same parameters, the database in use and the
  // remembered session statements.
  ResultadoSQL Reabrir();
  void Cerrar();

  // ADO's State: 1 open, 0 closed.
  int State() const;
  bool Abierta() const;
  // Asks the server whether the connection still answers.
  bool Responde();

  // Runs one statement and drains every result it gives (CALL gives
  // several). lector, when given, reads the first result set with columns
  // row by row (mysql_use_result), so large sets are never copied twice.
  // espera, when given, is how the calling thread waits; without it the
  // call simply waits for the server.
  ResultadoSQL Ejecutar(const QString& sql, const LectorResultado& lector = {}, const EsperaServidor& espera = {});

  // A statement sent ahead: Enviar hands it to the server and returns at
  // once, so the server computes and ships its answer while the caller
  // works; Recoger reads that answer later, as Ejecutar would have (the
  // reader gets its rows, an error comes back there). One at a time, and
  // nothing else runs on the connection in between: any other use (a
  // statement, a ping, closing) first reads the sent one to its end, and
  // Recoger then answers what it gave. lector must live until Recoger has
  // been called: a sender that gives up still calls it while Enviada().
  void Enviar(const QString& sql, const LectorResultado& lector);
  ResultadoSQL Recoger(const EsperaServidor& espera = {});
  bool Enviada() const;
  // The statement sent ahead read to its end on the calling thread (a
  // worker that sent it), so Recoger later answers at once.
  void CompletarEnviada();

  // The server's own status: a transaction is open on this session.
  bool EnTransaccion() const;
  // The server's own status: backslashes escape inside quotes (a session
  // that left the program's mode, as dumps and restores do).
  bool BarraEscapa() const;

  const ParametrosConexion& Parametros() const { return parametros_; }
  // ClaveDeCuentaCambiada's step on this connection: the new password kept
  // when the connection logs in with that account.
  void CambiarClave(const ParametrosConexion& cuenta);
  QString ConnectionString() const;
  unsigned long IdServidor() const;

  // The SET statements that re-create the session's variables, oldest first.
  QStringList SentenciasSesion() const;

 private:
  ResultadoSQL Conectar();
  ResultadoSQL ErrorActual() const;
  void RecordarSesion(const QString& sql);
  void RecordarBaseDatos(const QString& sql);
  void TerminarEnCurso();

  mutable std::recursive_mutex cerrojo_;
  // Guards parametros_.clave between CambiarClave and the thread that opens.
  std::mutex cerrojoClave_;
  st_mysql* mysql_ = nullptr;
  ParametrosConexion parametros_;
  QString baseActual_;
  std::vector<std::pair<QString, QString>> sesion_;  // key, statement
  SentenciaEnCurso* enCurso_ = nullptr;              // the statement the lock's holder is driving
  // The statement sent ahead and not yet collected, with its text (the
  // session's SETs are remembered when it is collected).
  std::unique_ptr<SentenciaEnCurso> enviada_;
  QString sqlEnviada_;
  ResultadoSQL sinEnviar_;  // what Recoger answers when Enviar found no connection
  bool hayEnviada_ = false;
};

using ConexionPtr = std::shared_ptr<Conexion>;

// The password of an account changed on its server (cuenta names the
// server, port, user and the new password): every connection of this
// process that logs in with that account takes the new one, for when it
// opens again after a loss and for every connection that copies its
// parameters. Its session, if open, goes on as it is. Connections of other
// accounts (a shared level account among them) keep theirs.
void ClaveDeCuentaCambiada(const ParametrosConexion& cuenta);

}  // namespace zbt::ado
