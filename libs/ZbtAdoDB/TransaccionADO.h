#pragma once
// The transaction guard of every save that writes more than one statement:
// all or nothing.
//
//   TransaccionADO t(ed);            // BEGIN, or SAVEPOINT inside an open transaction
//   if (!t.Iniciada()) return false; // ed.LastErrorNumber() says why
//   ... statements ...
//   return t.Confirmar();            // COMMIT, or RELEASE of the savepoint
//
// Leaving the scope without Confirmar (a failed statement, an early return,
// an exception) rolls back: the whole transaction when the guard began it,
// back to its savepoint when it was nested in the caller's. The rollback
// keeps the environment's last error, so the caller can still tell the user
// what failed. A nested guard never ends its caller's transaction; after a
// deadlock (which took the caller's transaction too) it leaves the end to
// the caller, whose own guard or COMMIT then answers False. After the
// connection went with the transaction nothing nested begins anew: every
// statement, nested guard or all-or-nothing script run is refused with a
// lost-connection number until the guard that began it ends (its rollback).
//
// GuardarTodoOnada runs a whole save under a guard and, when the server
// throws the transaction away (a deadlock with another workstation), asks
// through the one error prompt whether to run it all again from its start.
#include <QString>

#include <functional>

#include "platform/ui/ErrorStep.h"

namespace zbt::ado {

class ZbtADO;

class TransaccionADO {
 public:
  explicit TransaccionADO(ZbtADO& ed);
  ~TransaccionADO();
  TransaccionADO(const TransaccionADO&) = delete;
  TransaccionADO& operator=(const TransaccionADO&) = delete;

  // The transaction (or savepoint) was opened; False leaves the reason in the environment.
  bool Iniciada() const { return estado_ == Estado::Abierta; }
  // True when the guard began the transaction; False when it is a savepoint
  // inside the caller's.
  bool Propia() const { return propia_; }
  // Makes the work stay: True only when it was committed (or, nested,
  // released into the caller's transaction). False rolls back whatever is
  // left and keeps the error.
  bool Confirmar();
  // Rolls back now (also what the destructor does when not confirmed).
  void Deshacer();

 private:
  enum class Estado { SinIniciar, Abierta, Terminada };
  void Abrir();
  void Terminar();

  ZbtADO& ed_;
  bool propia_ = false;
  Estado estado_ = Estado::SinIniciar;
  QString punto_;  // the savepoint's name when nested
};

// The environment's last error as the error prompt shows it; a deadlock is
// marked as a lost transaction.
ui::StepError ErrorDelEntorno(const ZbtADO& ed);

// Runs cuerpo under a guard and commits when it answers True. cuerpo writes
// and answers False on the first failure, leaving the error in the
// environment and telling nothing itself. When the transaction was lost to a
// deadlock (and the guard owned it) the user chooses to run cuerpo again from
// its start or to abandon; any other failure is left for the caller to tell.
// True only when everything was committed.
bool GuardarTodoOnada(ZbtADO& ed, const std::function<bool()>& cuerpo);

}  // namespace zbt::ado
