#pragma once
// One statement on its way through the client library's non-blocking calls:
// the query, every result it gives (CALL gives several), the rows of the
// first result with columns handed to the reader as they arrive, the rest
// stored and dropped. Whoever drives it calls Avanzar, which moves it on as
// far as the server's answers allow and waits for the socket at most the time
// it is given, so the thread that drives it decides what it does meanwhile.
#include "libs/ZbtAdoDB/Conexion.h"

#include <QByteArray>
#include <QElapsedTimer>

struct st_mysql;
struct st_mysql_res;

namespace zbt::ado {

class SentenciaEnCurso {
 public:
  // A statement made on the stack is the calling thread's own at once; one
  // sent ahead (delHilo false) waits beside the thread's work and becomes
  // its own only while a Turno drives it.
  SentenciaEnCurso(st_mysql* mysql, QByteArray sql, const LectorResultado& lector, bool delHilo = true);
  ~SentenciaEnCurso();
  SentenciaEnCurso(const SentenciaEnCurso&) = delete;
  SentenciaEnCurso& operator=(const SentenciaEnCurso&) = delete;

  // Moves on, waiting for the server at most ms milliseconds (-1: as long as
  // it takes, so it ends). True once the statement has ended.
  bool Avanzar(int ms);
  bool Terminada() const { return paso_ == Paso::Fin; }
  // The statement the calling thread drives now (the innermost one when a
  // timer's statement runs during another's wait), or null: a wait that
  // turns the event loop watches its socket.
  static const SentenciaEnCurso* DelHilo();
  int Socket() const;
  // The pending call waits to write to the socket rather than for the
  // server's answer.
  bool EsperaEscribir() const;
  const ResultadoSQL& Resultado() const { return resultado_; }

  // The statement is the thread's own (DelHilo) while this lives.
  class Turno {
   public:
    explicit Turno(const SentenciaEnCurso& sentencia);
    ~Turno();
    Turno(const Turno&) = delete;
    Turno& operator=(const Turno&) = delete;

   private:
    const SentenciaEnCurso* previa_;
  };

 private:
  enum class Paso { Consulta, Resultado, Guardar, Fila, Liberar, Siguiente, Fin };

  void Comenzar();
  void Continuar(int eventos);
  void Atender();
  void Concluir();
  void Leer();
  int Sondear(int ms);
  void Fallar();
  void FallaLector();

  st_mysql* mysql_;
  const SentenciaEnCurso* previa_;
  QByteArray sql_;
  const LectorResultado& lector_;
  Paso paso_ = Paso::Consulta;
  int espera_ = 0;  // what the pending call waits for (MYSQL_WAIT_*); 0 when none is pending
  QElapsedTimer plazo_;
  qint64 plazoMs_ = -1;  // the library's own time-out of the pending call
  int estado_ = 0;       // what the query and next-result calls answered
  st_mysql_res* res_ = nullptr;
  char** fila_ = nullptr;
  bool leido_ = false;
  bool lectorFallo_ = false;
  bool error_ = false;
  ResultadoSQL resultado_{true, 0, {}, 0, 0};
};

}  // namespace zbt::ado
