#include "libs/ZbtAdoDB/SentenciaEnCurso.h"

#include <mysql.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace zbt::ado {

namespace {
// Statements on one thread nest (one runs whole inside another's wait), so
// the innermost is the one made last and not yet gone.
thread_local const SentenciaEnCurso* tSentencia = nullptr;
}  // namespace

SentenciaEnCurso::SentenciaEnCurso(MYSQL* mysql, QByteArray sql, const LectorResultado& lector, bool delHilo)
    : mysql_(mysql), previa_(delHilo ? tSentencia : nullptr), sql_(std::move(sql)), lector_(lector) {
  if (delHilo) tSentencia = this;
}

SentenciaEnCurso::Turno::Turno(const SentenciaEnCurso& sentencia) : previa_(tSentencia) { tSentencia = &sentencia; }

SentenciaEnCurso::Turno::~Turno() { tSentencia = previa_; }

SentenciaEnCurso::~SentenciaEnCurso() {
  if (tSentencia == this) tSentencia = previa_;
}

const SentenciaEnCurso* SentenciaEnCurso::DelHilo() { return tSentencia; }

int SentenciaEnCurso::Socket() const { return static_cast<int>(mysql_get_socket(mysql_)); }

bool SentenciaEnCurso::Avanzar(int ms) {
  QElapsedTimer reloj;
  reloj.start();
  while (paso_ != Paso::Fin) {
    if (espera_ == 0) {
      Comenzar();
      continue;
    }
    const int restante = ms < 0 ? -1 : static_cast<int>(std::max<qint64>(0, ms - reloj.elapsed()));
    const int eventos = Sondear(restante);
    if (eventos == 0) {
      if (ms >= 0 && reloj.elapsed() >= ms) return false;
      continue;
    }
    Continuar(eventos);
  }
  return true;
}

bool SentenciaEnCurso::EsperaEscribir() const { return (espera_ & MYSQL_WAIT_WRITE) != 0; }

// Waits on the connection's socket for what the pending call needs, at most
// ms (-1: no limit but the library's own); the events that came, 0 if none.
int SentenciaEnCurso::Sondear(int ms) {
  if (espera_ & MYSQL_WAIT_TIMEOUT) {
    const qint64 queda = plazoMs_ - plazo_.elapsed();
    if (queda <= 0) return MYSQL_WAIT_TIMEOUT;
    ms = ms < 0 ? static_cast<int>(queda) : std::min<int>(ms, static_cast<int>(queda));
  }
  pollfd pfd{};
  pfd.fd = mysql_get_socket(mysql_);
  if (espera_ & MYSQL_WAIT_READ) pfd.events |= POLLIN;
  if (espera_ & MYSQL_WAIT_WRITE) pfd.events |= POLLOUT;
  if (espera_ & MYSQL_WAIT_EXCEPT) pfd.events |= POLLPRI;
  const int n = poll(&pfd, 1, ms);
  if (n < 0) return 0;  // interrupted: the caller looks at its time and polls again
  if (n == 0) return (espera_ & MYSQL_WAIT_TIMEOUT) && plazo_.elapsed() >= plazoMs_ ? MYSQL_WAIT_TIMEOUT : 0;
  int eventos = 0;
  // A closed or broken socket reads: the call then finds the loss itself.
  if (pfd.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) eventos |= MYSQL_WAIT_READ;
  if (pfd.revents & (POLLOUT | POLLHUP | POLLERR | POLLNVAL)) eventos |= MYSQL_WAIT_WRITE;
  if (pfd.revents & POLLPRI) eventos |= MYSQL_WAIT_EXCEPT;
  return eventos & espera_;
}

void SentenciaEnCurso::Comenzar() {
  switch (paso_) {
    case Paso::Consulta:
      espera_ = mysql_real_query_start(&estado_, mysql_, sql_.constData(), static_cast<unsigned long>(sql_.size()));
      break;
    case Paso::Resultado:
      Leer();
      return;
    case Paso::Guardar:
      espera_ = mysql_store_result_start(&res_, mysql_);
      break;
    case Paso::Fila:
      espera_ = mysql_fetch_row_start(&fila_, res_);
      break;
    case Paso::Liberar:
      espera_ = mysql_free_result_start(res_);
      break;
    case Paso::Siguiente:
      espera_ = mysql_next_result_start(&estado_, mysql_);
      break;
    case Paso::Fin:
      return;
  }
  Atender();
}

void SentenciaEnCurso::Continuar(int eventos) {
  switch (paso_) {
    case Paso::Consulta:
      espera_ = mysql_real_query_cont(&estado_, mysql_, eventos);
      break;
    case Paso::Guardar:
      espera_ = mysql_store_result_cont(&res_, mysql_, eventos);
      break;
    case Paso::Fila:
      espera_ = mysql_fetch_row_cont(&fila_, res_, eventos);
      break;
    case Paso::Liberar:
      espera_ = mysql_free_result_cont(res_, eventos);
      break;
    case Paso::Siguiente:
      espera_ = mysql_next_result_cont(&estado_, mysql_, eventos);
      break;
    case Paso::Resultado:
    case Paso::Fin:
      return;
  }
  Atender();
}

// After a start or a continuation: the client's own time limit armed when
// the call waits on it, and the step concluded when the call has answered.
void SentenciaEnCurso::Atender() {
  if (espera_ & MYSQL_WAIT_TIMEOUT) {
    plazoMs_ = mysql_get_timeout_value_ms(mysql_);
    plazo_.start();
  }
  if (espera_ == 0) Concluir();
}

// The call of the current step has answered: take its outcome and go on.
void SentenciaEnCurso::Concluir() {
  switch (paso_) {
    case Paso::Consulta:
      if (estado_ != 0) return Fallar();
      paso_ = Paso::Resultado;
      break;
    case Paso::Guardar:
      if (!res_) return Fallar();
      resultado_.filasAfectadas = static_cast<qint64>(mysql_num_rows(res_));
      mysql_free_result(res_);  // a stored result holds no more of the connection
      res_ = nullptr;
      paso_ = Paso::Siguiente;
      break;
    case Paso::Fila:
      if (fila_) {
        if (!lectorFallo_) {
          try {
            lector_.fila(fila_, mysql_fetch_lengths(res_));
          } catch (...) {
            FallaLector();
          }
        }
        break;  // the next row
      }
      if (mysql_errno(mysql_)) {
        resultado_ = {false, mysql_errno(mysql_), QString::fromUtf8(mysql_error(mysql_)), 0, 0};
        error_ = true;
      } else {
        resultado_.filasAfectadas = static_cast<qint64>(mysql_num_rows(res_));
      }
      paso_ = Paso::Liberar;
      break;
    case Paso::Liberar:
      res_ = nullptr;
      paso_ = error_ ? Paso::Fin : Paso::Siguiente;
      break;
    case Paso::Siguiente:
      if (estado_ > 0) return Fallar();
      paso_ = estado_ < 0 ? Paso::Fin : Paso::Resultado;
      break;
    case Paso::Resultado:
    case Paso::Fin:
      break;
  }
}

// A result is ready: the first one with columns goes row by row to the
// reader, any other is stored and dropped, a statement's count is kept.
void SentenciaEnCurso::Leer() {
  if (mysql_field_count(mysql_) == 0) {
    resultado_.filasAfectadas = static_cast<qint64>(mysql_affected_rows(mysql_));
    if (const quint64 id = mysql_insert_id(mysql_)) resultado_.idInsertado = id;
    paso_ = Paso::Siguiente;
    return;
  }
  if (!lector_ || leido_) {
    paso_ = Paso::Guardar;
    return;
  }
  leido_ = true;
  res_ = mysql_use_result(mysql_);
  if (!res_) return Fallar();
  try {
    lector_.campos(res_);
  } catch (...) {
    FallaLector();
  }
  paso_ = Paso::Fila;
}

void SentenciaEnCurso::Fallar() {
  resultado_ = {false, mysql_errno(mysql_), QString::fromUtf8(mysql_error(mysql_)), 0, 0};
  paso_ = Paso::Fin;
}

// A reader that fails stops reading; the rows still come off the connection
// so that it stays usable, and the statement answers as failed.
void SentenciaEnCurso::FallaLector() {
  lectorFallo_ = true;
  resultado_.ok = false;
}

}  // namespace zbt::ado
